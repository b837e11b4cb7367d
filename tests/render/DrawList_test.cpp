// The draw list's cover rule, and one list drawn through every backend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/backend/UITexture.h"
#include "platform/render/backend/DrawBackend.h"
#include "platform/render/backend/DrawList.h"

namespace {

using Platform::Backend::DrawBackend;
using Platform::Backend::DrawItem;
using Platform::Backend::DrawList;
using Platform::Backend::SoftwareBackend;

// Both the list's screen and the target surface of the backend test have this size, so a rectangle
// of {0, 0, kW, kH} fills the screen exactly.
constexpr int kW = 64, kH = 96;

// Each case starts from a new list, so a clip or group left open by one case cannot reach the
// next.
DrawList Screen() {
    DrawList list;
    list.Begin(kW, kH, 1.0f, 0.0f, 0.0f, kW, kH);
    return list;
}

TEST(DrawList, OnlyAnItemThatDecidesEveryScreenPixelCoversIt) {
    // Only Covers is asked here and nothing is drawn, so the target may be far smaller than the
    // list's screen; the renderer exists to create a texture.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    SDL_Texture* art = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    const SDL_FRect all{0, 0, kW, kH};
    const SDL_Color solid{10, 20, 30, 255};
    // Opacity is set by hand because the texture never gets pixels. The returned reference is the
    // item in the list, so a case can still change its blend or angle.
    auto copy = [&](DrawList& l, bool opaque, SDL_Color tint) -> DrawItem& {
        DrawItem& it = l.Copy(art, nullptr, all, tint);
        it.opaque = opaque;
        return it;
    };
    // The item keeps this string's address, so the string has to outlive the list.
    static const std::string name = "ui/backdrop.svg";
    struct Case {
        const char* what;
        std::function<void(DrawList&)> add;
        bool covers;
    } cases[] = {
        {"a solid fill", [&](DrawList& l) { l.Fill(all, solid); }, true},
        {"a see-through fill",
         [&](DrawList& l) {
             l.Fill(all, {10, 20, 30, 128});
         },
         false},
        {"a see-through fill written as it is",
         [&](DrawList& l) {
             // Without blending, even alpha 0 replaces what lies below, so every pixel is decided.
             l.Fill(all, {0, 0, 0, 0}, false);
         },
         true},
        {"a fill short of the edge",
         [&](DrawList& l) {
             // Rows 0 to 94 are filled and row 95 is left open, which is enough to say no.
             l.Fill({0, 0, kW, kH - 1}, solid);
         },
         false},
        {"opaque art", [&](DrawList& l) { copy(l, true, solid); }, true},
        {"opaque art at part alpha",
         [&](DrawList& l) {
             // The art has no holes, but a tint alpha of 250 still lets a little of what lies
             // below through.
             copy(l, true, {255, 255, 255, 250});
         },
         false},
        {"art with holes", [&](DrawList& l) { copy(l, false, solid); }, false},
        {"art with holes written as it is", [&](DrawList& l) { copy(l, false, solid).blend = false; }, true},
        {"opaque art turned", [&](DrawList& l) { copy(l, true, solid).angle = 90.0; }, false},
        {"art named, not yet made",
         [&](DrawList& l) {
             DrawItem& it = l.Copy(nullptr, nullptr, all, solid);
             it.art = &name;
         },
         false},
        {"a solid fill cut by a clip",
         [&](DrawList& l) {
             // This clip is as large as the screen and cuts nothing off, yet the expected answer
             // is still no: the rule errs towards not covering.
             const SDL_Rect clip{0, 0, kW, kH};
             l.Clip(&clip);
             l.Fill(all, solid);
         },
         false},
        {"a solid fill in a masked group",
         [&](DrawList& l) {
             l.BeginMasked({0, 0, kW, kH}, true, 0);
             l.Fill(all, solid);
             l.EndMasked();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list = Screen();
        c.add(list);
        // The question goes to the last item, so a case must add at least one; with an empty list,
        // size() - 1 would wrap round.
        EXPECT_EQ(list.Covers(list.size() - 1), c.covers);
    }
    // The texture goes before its renderer, which would otherwise free it first, and the renderer
    // before the surface it draws into.
    SDL_DestroyTexture(art);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST(DrawList, ASignatureChangesWithWhatIsDrawnAndOnlyWithIt) {
    auto build = [](SDL_Color colour, float x) {
        DrawList list = Screen();
        list.Fill({x, 0, 8, 8}, colour);
        return list.Signature(7);
    };
    const std::uint64_t base = build({1, 2, 3, 255}, 0);
    EXPECT_EQ(build({1, 2, 3, 255}, 0), base);
    EXPECT_NE(build({1, 2, 4, 255}, 0), base);
    // Half a pixel must count: a signature made from positions cut to whole pixels would see 0
    // both times.
    EXPECT_NE(build({1, 2, 3, 255}, 0.5f), base);
    DrawList list = Screen();
    list.Fill({0, 0, 8, 8}, {1, 2, 3, 255});
    EXPECT_NE(list.Signature(8), base) << "the caller's texture generation is part of it";
}

// Pixels of the renderer's surface.
std::vector<Uint32> Pixels(SDL_Surface* s) {
    const auto* p = static_cast<const Uint32*>(s->pixels);
    // The pitch is in bytes, so the count includes any padding at the row ends. The copy keeps one
    // backend's picture after the target is cleared for the next.
    return std::vector<Uint32>(p, p + s->h * s->pitch / 4);
}

// Channels are compared one at a time, so 0xFF102030 against 0xFF112030 gives 1, not 65536. Both
// vectors must have the same length, as only the first one's is checked.
int MaxChannelDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                             static_cast<int>((b[i] >> shift) & 255)));
    return worst;
}

// A surface of the given size whose pixel (x, y) comes from `at`.
SDL_Surface* Pattern(int w, int h, Uint32 (*at)(int, int)) {
    // The caller frees the surface. As `at` is a plain function pointer, only lambdas without
    // captures fit.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = at(x, y);
    return s;
}

TEST(DrawBackends, DrawTheSameListAlikeItemByItem) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    // Opaque stripes, and a disc of soft alpha (white, as a text is).
    SDL_Surface* stripes = Pattern(16, 16, [](int x, int y) -> Uint32 {
        // Red follows x and green follows y, so no two pixels are alike and a shifted or turned
        // copy shows up. Pixel (3, 2) is 0xFF3020C0.
        return 0xFF000000u | ((x * 16) << 16) | ((y * 16) << 8) | ((x + y) % 2 ? 0xC0 : 0x20);
    });
    SDL_Surface* soft = Pattern(16, 16, [](int x, int y) -> Uint32 {
        const int d2 = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        // Alpha is 255 at (8, 8), 191 four pixels away and 0 from eight pixels on. The clamp comes
        // before the cast because a negative value would wrap to a large one.
        return static_cast<Uint32>(std::clamp(255 - d2 * 4, 0, 255)) << 24 | 0xFFFFFFu;
    });
    SDL_Texture* opaque = SDL_CreateTextureFromSurface(r, stripes);
    SDL_Texture* alpha = SDL_CreateTextureFromSurface(r, soft);
    Platform::UITexture text;
    // The text gets its own duplicate, since `soft` is freed separately at the end.
    text.SetSurface(SDL_DuplicateSurface(soft));

    const SDL_Color white{255, 255, 255, 255}, tint{250, 200, 40, 180};
    struct Case {
        const char* what;
        int tolerance;  // largest difference a channel may show between the backends
        std::function<void(DrawList&)> add;
    } cases[] = {
        {"fills", 0,
         [&](DrawList& l) {
             l.Fill({4, 4, 30, 30}, {200, 30, 30, 255});
             l.Fill({10.5f, 10.5f, 40, 20}, {30, 200, 30, 120});
         }},
        {"copies: whole, part, scaled, opaque", 0,
         [&](DrawList& l) {
             l.Copy(opaque, nullptr, {2, 2, 16, 16}, white).opaque = true;
             const SDL_Rect part{4, 4, 8, 8};
             l.Copy(opaque, &part, {20, 2, 24, 24}, tint);
             l.Copy(alpha, nullptr, {2, 40, 40, 30}, tint);
         }},
        {"turned and mirrored copies", 0,
         [&](DrawList& l) {
             l.CopyTurned(opaque, nullptr, {10, 10, 30, 20}, 30.0, SDL_FLIP_NONE, white);
             // The disc is centred on pixel 8 of 16, so mirroring moves it to pixel 7 and a missed
             // flip would show.
             l.CopyTurned(alpha, nullptr, {20, 50, 30, 30}, 0.0, SDL_FLIP_HORIZONTAL, tint);
         }},
        {"a copy a pixel off its size, snapped", 0,
         [&](DrawList& l) {
             l.Copy(opaque, nullptr, {5.3f, 7.6f, 15.2f, 16.8f}, white).snap = true;
         }},
        {"triangles", 0,
         [&](DrawList& l) {
             const SDL_Vertex v[3] = {{{5, 5}, {255, 0, 0, 255}, {0, 0}},
                                      {{60, 20}, {0, 255, 0, 200}, {1, 0}},
                                      {{20, 90}, {0, 0, 255, 255}, {0, 1}}};
             l.Triangles(nullptr, v, 3);
             // The same corners again, now with art; the alpha of 200 at one corner lets the first
             // triangle show through there.
             l.Triangles(opaque, v, 3);
         }},
        {"a clip", 0,
         [&](DrawList& l) {
             const SDL_Rect clip{8, 8, 20, 30};
             l.Clip(&clip);
             l.Fill({0, 0, kW, kH}, {200, 30, 30, 255});
             l.Clip(nullptr);
             // This fill lies wholly outside the earlier clip, so it appears only if the clip was
             // really lifted.
             l.Fill({40, 60, 10, 10}, {30, 30, 200, 255});
         }},
        {"a masked group", 0,
         [&](DrawList& l) {
             l.BeginMasked({8, 8, 40, 40}, true, 0);
             l.Copy(opaque, nullptr, {0, 0, 40, 40}, white);
             // What was added before this call is the content; what follows, up to EndMasked, is
             // the mask.
             l.MaskContentDone();
             l.Copy(alpha, nullptr, {0, 0, 40, 40}, white);
             l.EndMasked();
         }},
        {"a text of one colour (the software backend tints it beforehand)", 3,
         [&](DrawList& l) {
             // The item has no texture and points at `text` instead, which must live until both
             // backends have drawn.
             DrawItem& it = l.Copy(nullptr, nullptr, {6, 6, 48, 48}, tint);
             it.pixels = &text;
             it.version = text.version;
         }},
    };
    // The same two backends serve all cases, so anything they keep from one list is still there
    // for the next.
    DrawBackend accelerated;
    SoftwareBackend software;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list = Screen();
        c.add(list);
        std::vector<Uint32> drawn[2];
        DrawBackend* backends[2] = {&accelerated, &software};
        for (int b = 0; b < 2; ++b) {
            // Clearing before each backend keeps the second from drawing over the first. This grey
            // is the 0x101010 that the ink count below looks for, so change them together.
            SDL_SetRenderDrawColor(r, 16, 16, 16, 255);
            SDL_RenderClear(r);
            backends[b]->Draw(r, list);
            // SDL may queue draw calls, so without the flush the pixels could be read before the
            // drawing has reached the surface.
            SDL_RenderFlush(r);
            drawn[b] = Pixels(target);
        }
        // Two backends that both drew nothing would agree perfectly, so the first must have
        // changed more than 20 pixels.
        const long inked = std::count_if(drawn[0].begin(), drawn[0].end(),
                                         [](Uint32 p) { return (p & 0xFFFFFF) != 0x101010; });
        EXPECT_GT(inked, 20) << "the list drew something";
        EXPECT_LE(MaxChannelDifference(drawn[0], drawn[1]), c.tolerance);
    }
    // The text and both backends let go of what they hold while the renderer still exists, because
    // destroying it also frees its textures.
    text.Reset();
    accelerated.ReleaseTargets();
    software.ReleaseTargets();
    SDL_DestroyTexture(opaque);
    SDL_DestroyTexture(alpha);
    SDL_FreeSurface(stripes);
    SDL_FreeSurface(soft);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

}  // namespace
