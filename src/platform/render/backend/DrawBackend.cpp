#include "platform/render/backend/DrawBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace Platform::Backend {

namespace {

// A whole texture whose drawn size is within a pixel and a half of its own, drawn pixel for pixel centred
// on `dst`: the scale ladder rounds a raster's sides up, and a rescale by less than a pixel both blurs it
// and (in software, a nearest-pixel pick) drops a column; the overhang is under a pixel a side.
void Snap(SDL_Texture* texture, SDL_FRect& dst) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (std::abs(dst.w - fw) > 1.5f || std::abs(dst.h - fh) > 1.5f) return;
    // Whole output pixels (the list is drawn unscaled, so they reach the renderer as they are): the
    // software renderer's truncation keeps them, and a GPU samples texel centres, unblurred.
    dst = SDL_FRect{std::round(dst.x + (dst.w - fw) * 0.5f), std::round(dst.y + (dst.h - fh) * 0.5f), fw, fh};
}

}  // namespace

DrawBackend::~DrawBackend() {
    ReleaseTargets();
}

void DrawBackend::ReleaseTargets() {
    for (SDL_Texture** t : {&content_, &coverage_, &composed_}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    targetW_ = targetH_ = 0;
    targetsOf_ = nullptr;
}

void DrawBackend::SetClip(const SDL_Rect* clip) {
    SDL_Rect cut = screen_;
    if (clip && !SDL_IntersectRect(clip, &screen_, &cut)) cut = SDL_Rect{screen_.x, screen_.y, 0, 0};
    SDL_RenderSetClipRect(r_, &cut);
}

int DrawBackend::Draw(SDL_Renderer* renderer, const DrawList& list) {
    r_ = renderer;
    if (targetsOf_ && targetsOf_ != renderer) ReleaseTargets();
    if (!r_ || list.items().empty()) return 0;
    // Items are in output pixels: the logical size and the scale step aside while they are drawn.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(r_, &logicalW, &logicalH);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(r_, &sx, &sy);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(r_, &viewport);
    const bool logical = logicalW > 0 && logicalH > 0;
    const bool scaled = !logical && (sx != 1.0f || sy != 1.0f || viewport.x != 0 || viewport.y != 0);
    const bool hadClip = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
    SDL_Rect savedClip{0, 0, 0, 0};
    if (hadClip) SDL_RenderGetClipRect(r_, &savedClip);
    SDL_BlendMode savedBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(r_, &savedBlend);
    if (logical) {
        SDL_RenderSetLogicalSize(r_, 0, 0);
    } else if (scaled) {
        SDL_RenderSetScale(r_, 1.0f, 1.0f);
        SDL_RenderSetViewport(r_, nullptr);
    }
    screen_ = list.ScreenRect();
    SetClip(nullptr);

    int groups = 0;
    const auto& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Backend::DrawItem& it = items[i];
        if (it.kind == DrawItem::Kind::Clip) {
            SetClip(it.clipped ? &it.clip : nullptr);
        } else if (it.kind == DrawItem::Kind::Masked) {
            DrawMasked(list, i);
            ++groups;
            i += static_cast<std::size_t>(it.count + it.maskCount);
        } else {
            DrawItem(it, list);
        }
    }

    if (logical) {
        SDL_RenderSetLogicalSize(r_, logicalW, logicalH);
    } else if (scaled) {
        SDL_RenderSetScale(r_, sx, sy);
        SDL_RenderSetViewport(r_, &viewport);
    }
    SDL_RenderSetClipRect(r_, hadClip ? &savedClip : nullptr);
    SDL_SetRenderDrawBlendMode(r_, savedBlend);
    return groups;
}

SDL_Texture* DrawBackend::TextureOf(const Backend::DrawItem& it, SDL_Color&) {
    return it.pixels ? it.pixels->TextureFor(r_) : it.texture;
}

SDL_Texture* SoftwareBackend::TextureOf(const Backend::DrawItem& it, SDL_Color& tint) {
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    if (!it.pixels || it.kind != DrawItem::Kind::Copy || white) return DrawBackend::TextureOf(it, tint);
    SDL_Texture* tinted = it.pixels->TintedFor(r_, tint);
    tint = SDL_Color{255, 255, 255, 255};
    return tinted;
}

void DrawBackend::DrawItem(const Backend::DrawItem& it, const DrawList& list) {
    SDL_Color tint = it.tint;
    switch (it.kind) {
        case DrawItem::Kind::Copy: {
            SDL_Texture* texture = TextureOf(it, tint);
            if (!texture) return;
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture, tint.a);
            SDL_SetTextureBlendMode(texture,
                                    DrawList::WrittenAsIs(it) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect* src = it.wholeTexture ? nullptr : &it.src;
            if (it.flip == SDL_FLIP_NONE && Upright(it.angle)) {
                SDL_FRect dst = it.dst;
                if (it.snap && it.wholeTexture) Snap(texture, dst);
                SDL_RenderCopyF(r_, texture, src, &dst);
            } else {
                SDL_RenderCopyExF(r_, texture, src, &it.dst, it.angle, nullptr, it.flip);
            }
            return;
        }
        case DrawItem::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r_, it.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(r_, &it.dst);
            return;
        case DrawItem::Kind::Triangles: {
            if (it.count <= 0) return;
            SDL_Texture* texture = it.texture || it.pixels ? TextureOf(it, tint) : nullptr;
            if (texture) {
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            } else if (it.texture || it.pixels) {
                return;  // its texture could not be made
            } else {
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(r_, texture, list.vertices().data() + it.first, it.count, nullptr, 0);
            return;
        }
        case DrawItem::Kind::Clip:
        case DrawItem::Kind::Masked:
            return;
    }
}

bool DrawBackend::EnsureTargets(int w, int h) {
    if (content_ && coverage_ && composed_ && w <= targetW_ && h <= targetH_) return true;
    int nw = std::max(w, targetW_), nh = std::max(h, targetH_);
    ReleaseTargets();
    content_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nw, nh);
    coverage_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nw, nh);
    composed_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, nw, nh);
    if (!content_ || !coverage_ || !composed_) {
        static bool logged = false;
        if (!logged) Log::Warn(std::string("render: no off-screen targets for masks: ") + SDL_GetError());
        logged = true;
        ReleaseTargets();
        return false;
    }
    SDL_SetTextureBlendMode(content_, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(coverage_, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(composed_, SDL_ScaleModeNearest);
    targetW_ = nw;
    targetH_ = nh;
    targetsOf_ = r_;
    return true;
}

// Draws the group's content and its mask into two off-screen targets over the region, multiplies the
// content's alpha by the mask's coverage (or its complement) on the CPU, and draws the result. The software
// renderer has no custom blend modes, so this is the way that works on every renderer.
void DrawBackend::DrawMasked(const DrawList& list, std::size_t at) {
    const auto& items = list.items();
    const Backend::DrawItem& group = items[at];
    const std::size_t contentEnd = std::min(items.size(), at + 1 + static_cast<std::size_t>(group.count));
    const std::size_t maskEnd =
        std::min(items.size(), contentEnd + static_cast<std::size_t>(group.maskCount));
    const SDL_Rect& area = group.clip;
    const int rw = area.w, rh = area.h;
    if (rw <= 0 || rh <= 0) return;
    if (!EnsureTargets(rw, rh)) {
        // Without targets the content is drawn unmasked rather than lost.
        for (std::size_t i = at + 1; i < contentEnd; ++i) {
            Backend::DrawItem moved = items[i];
            moved.dst.x += static_cast<float>(area.x);
            moved.dst.y += static_cast<float>(area.y);
            DrawItem(moved, list);
        }
        return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    const SDL_Rect region{0, 0, rw, rh};
    auto clear = [&] {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderFillRect(r_, &region);
    };
    const std::size_t pixels = static_cast<std::size_t>(rw) * rh;
    contentPixels_.resize(pixels);
    coveragePixels_.resize(pixels);

    SDL_SetRenderTarget(r_, content_);
    clear();
    for (std::size_t i = at + 1; i < contentEnd; ++i) DrawItem(items[i], list);
    SDL_RenderReadPixels(r_, &region, SDL_PIXELFORMAT_ARGB8888, contentPixels_.data(), rw * 4);
    SDL_SetRenderTarget(r_, coverage_);
    clear();
    for (std::size_t i = contentEnd; i < maskEnd; ++i) DrawItem(items[i], list);
    SDL_RenderReadPixels(r_, &region, SDL_PIXELFORMAT_ARGB8888, coveragePixels_.data(), rw * 4);
    SDL_SetRenderTarget(r_, previous);  // and with it the screen's viewport and cut

    // The content target holds colour premultiplied by alpha (drawn over transparent black).
    const Uint32 threshold = group.cutoff;
    const bool inside = group.inside;
    for (std::size_t i = 0; i < pixels; ++i) {
        Uint32 c = contentPixels_[i];
        Uint32 a = c >> 24;
        if (a == 0) {
            contentPixels_[i] = 0;
            continue;
        }
        Uint32 m = coveragePixels_[i] >> 24;
        if (m <= threshold) m = 0;
        Uint32 keep = inside ? m : 255 - m;
        Uint32 outA = (a * keep + 127) / 255;
        auto un = [a](Uint32 v) { return std::min<Uint32>(255, (v * 255 + a / 2) / a); };
        contentPixels_[i] =
            (outA << 24) | (un((c >> 16) & 255) << 16) | (un((c >> 8) & 255) << 8) | un(c & 255);
    }
    SDL_UpdateTexture(composed_, &region, contentPixels_.data(), rw * 4);
    const SDL_FRect dst{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(rw),
                        static_cast<float>(rh)};
    SDL_RenderCopyF(r_, composed_, &region, &dst);
}

}  // namespace Platform::Backend
