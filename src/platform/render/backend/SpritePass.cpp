/*
 * Turns the live sprites, particle bursts and skeletons into textured copies on a draw list, in
 * one sorted order per frame. Build keeps the frame's list, cache, view and scales in members that
 * the other methods read, so it has to run before them; DrawItems then places the masks, culls,
 * sorts, has the textures prepared and hands the items on by kind. Positions stay in logical units
 * until Copy applies a Mapping, so the same drawing code serves both the screen and the off-screen
 * region of a masked group. Textures are asked for at output pixels, which is why sizes are
 * multiplied by outScale_ on the way to the cache.
 */
#include "platform/render/backend/SpritePass.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletalAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteOutline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/SdlAccess.h"

namespace Platform::Backend {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// An item records its masks as bits of one 64-bit word, so this limit cannot grow without widening
// Item::masks: shifting by 64 or more is undefined.
constexpr size_t kMaxMasks = 64;  // masks beyond this many are ignored

SDL_Color ToSdl(const Color& c) {
    return ToSdlColor(c.r, c.g, c.b, c.a);
}

}  // namespace

// World y runs up and screen y runs down, hence the swapped sign. With an 800 x 600 screen, 60
// units per world unit and the view at the origin, world (1, 1) lands at (460, 240).
Vector2 SpritePass::ToScreen(Vector2 world) const {
    return {(world.x - view_.centre.x) * ppu_ + screen_.x * 0.5f,
            screen_.y * 0.5f - (world.y - view_.centre.y) * ppu_};
}

// Works out the centre, unsigned size, turn and bounding box of a pivoted rectangle. On false `q`
// may be untouched or half written, so callers must drop or reset it.
bool SpritePass::Place(Vector2 position, float rotation, Vector2 scale, Vector2 size, Vector2 pivot,
                       bool flipX, bool flipY, Quad& q) const {
    float ww = size.x * scale.x, wh = size.y * scale.y;  // signed: a negative scale mirrors
    // Written as negated comparisons so that NaN sizes are refused along with empty ones.
    if (!(std::abs(ww) > 1e-7f) || !(std::abs(wh) > 1e-7f)) return false;
    float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
    // The way from the pivot to the centre, before turning: a 2 x 1 sprite with pivot (0, 0) gives
    // (1, 0.5), a centred pivot gives (0, 0). The signed sizes keep the pivot in its place when a
    // negative scale mirrors the sprite.
    float ox = (0.5f - pivot.x) * ww, oy = (0.5f - pivot.y) * wh;
    Vector2 centre = ToScreen({position.x + ox * c - oy * s, position.y + ox * s + oy * c});
    q.cx = centre.x;
    q.cy = centre.y;
    q.w = std::abs(ww) * ppu_;
    q.h = std::abs(wh) * ppu_;
    q.angle = -rotation;  // SDL turns clockwise on a y-down screen
    // A flip and a negative scale cancel each other, so the two are compared rather than combined
    // with "or".
    q.flipX = flipX != (ww < 0.0f);
    q.flipY = flipY != (wh < 0.0f);
    // Half extents of the turned rectangle's bounding box: a 4 x 2 quad at 90 degrees gives ex = 1
    // and ey = 2.
    float ex = std::abs(q.w * 0.5f * c) + std::abs(q.h * 0.5f * s);
    float ey = std::abs(q.w * 0.5f * s) + std::abs(q.h * 0.5f * c);
    q.minX = q.cx - ex;
    q.maxX = q.cx + ex;
    q.minY = q.cy - ey;
    q.maxY = q.cy + ey;
    // Infinite or NaN bounds are refused here because later steps round quad values to integers,
    // which has no defined result for them.
    return std::isfinite(q.minX) && std::isfinite(q.minY) && std::isfinite(q.maxX) && std::isfinite(q.maxY);
}

// `margin` widens the box by what is drawn outside it, such as an outline, in logical units.
bool SpritePass::OnScreen(const Quad& q, float margin) const {
    // Overlapping by a hundredth of a pixel or less (art that only meets the screen's edge) shows nothing.
    constexpr float kSliver = 0.01f;
    return q.maxX + margin > kSliver && q.minX - margin < screen_.x - kSliver && q.maxY + margin > kSliver &&
           q.minY - margin < screen_.y - kSliver;
}

// The pass's textured copies all go through here, so this is where a quad becomes target pixels.
// With centre 100, width 40, scale 1.5 and offset 10 the copy starts at (100 - 20) * 1.5 + 10 =
// 130 and is 60 wide. The angle needs no mapping since both axes share one scale.
void SpritePass::Copy(const CachedTexture& tex, const SDL_Rect* src, const Quad& q, const Mapping& m,
                      const Color& tint) {
    // Callers may pass a texture the cache could not supply; DrawRunComposed does so for mask art
    // without a test of its own.
    if (!tex.texture) return;
    SDL_FRect d{(q.cx - q.w * 0.5f) * m.scale + m.offsetX, (q.cy - q.h * 0.5f) * m.scale + m.offsetY,
                q.w * m.scale, q.h * m.scale};
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    list_->CopyTurned(tex.texture, src, d, q.angle, static_cast<SDL_RendererFlip>(flip), ToSdl(tint)).opaque =
        tex.opaque;
}

void SpritePass::Build(DrawList& list, TextureCache& cache, const Renderer2D::View& view,
                       Renderer2D::Stats& stats) {
    // These are borrowed for the frame and replaced by the next Build; the pass owns none of them.
    list_ = &list;
    cache_ = &cache;
    stats_ = &stats;
    view_ = view;
    screen_ = {list.screenWidth(), list.screenHeight()};
    if (screen_.x <= 0.0f || screen_.y <= 0.0f) return;
    // A zero, negative or NaN view size falls back to 5, which also keeps the division below
    // finite. The size is half the visible height: 600 units of screen at size 5 give 60 units per
    // world unit.
    float ortho = view.orthographicSize > 1e-6f ? view.orthographicSize : 5.0f;
    ppu_ = screen_.y / (2.0f * ortho);
    // Placed in output pixels: the software renderer turns a scaled rotated copy into a rotation at the
    // unscaled size (about 4x the pixels), so the pass maps logical units to pixels itself.
    outScale_ = list.scale();
    outOffsetX_ = list.offsetX();
    outOffsetY_ = list.offsetY();
    screenMap_ = Mapping{outScale_, outOffsetX_, outOffsetY_};
    DrawItems();
}

void SpritePass::DrawItems() {
    Renderer2D::Stats& stats = *stats_;

    masks_.clear();
    for (SpriteMask* m : SpriteMask::Live().items())
        if (m->isActiveAndEnabled() && !m->gameObject().destroyPending()) masks_.push_back(m);
    // A mask's index is its bit in Item::masks. Sorting by serial makes the indices, and the
    // choice of masks kept at the limit, independent of the order of the live list.
    std::sort(masks_.begin(), masks_.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
    if (masks_.size() > kMaxMasks) masks_.resize(kMaxMasks);
    maskQuads_.resize(masks_.size());
    for (size_t i = 0; i < masks_.size(); ++i) {
        const Transform& t = masks_[i]->transform();
        Vector3 sc = t.lossyScale();
        // A mask that cannot be placed keeps its slot, so maskQuads_[i] still belongs to
        // masks_[i]; its zero width is what the run code tests to pass over it.
        if (!Place(t.position().XY(), t.rotation(), {sc.x, sc.y}, masks_[i]->size, masks_[i]->pivot, false,
                   false, maskQuads_[i]))
            maskQuads_[i] = Quad{};
    }

    // The results are dropped, so the calls matter only for what they do; they come before the
    // loop below asks sprites for their outlines.
    for (SpriteOutline* o : SpriteOutline::Live().items()) o->Target();

    items_.clear();
    for (SpriteRenderer* s : SpriteRenderer::Live().items()) {
        // Sprites skipped here, or refused by Place, are not counted as culled; that count is for
        // art which misses the screen.
        if (s->sprite.empty() || !s->isActiveAndEnabled() || s->gameObject().destroyPending()) continue;
        const Transform& t = s->transform();
        Vector3 sc = t.lossyScale();
        Item item{s->sortingOrder, s->serial(), s, nullptr, {}, 0, nullptr};
        if (!Place(t.position().XY(), t.rotation(), {sc.x, sc.y}, s->size, s->pivot, s->flipX, s->flipY,
                   item.quad))
            continue;
        float margin = 0.0f;
        // An outline reaches past the sprite's own box, so a sprite just off screen may still show
        // its rim. A width of 0.1 at 60 units per world unit gives a margin of 7.
        if (SpriteOutline* o = s->outline(); o && o->Visible()) margin = o->width * ppu_ + 1.0f;
        if (!OnScreen(item.quad, margin)) {
            ++stats.spritesCulled;
            continue;
        }
        // Masks 0 and 2 give the bits 1 + 4 = 5. A sprite that wants masking but has no mask
        // acting on it keeps 0, and DrawRun then hides it or draws it plain according to its
        // interaction.
        if (s->maskInteraction != SpriteRenderer::MaskInteraction::None)
            for (size_t i = 0; i < masks_.size(); ++i)
                if (masks_[i]->Affects(s->sortingOrder)) item.masks |= std::uint64_t{1} << i;
        items_.push_back(item);
    }
    // Bursts are queued with an empty quad and without a screen test, since DrawParticles tests
    // its particles one by one.
    for (ParticleBurst* b : ParticleBurst::Live().items())
        if (b->IsPlaying() && b->isActiveAndEnabled())
            items_.push_back(Item{b->sortingOrder, b->serial(), nullptr, b, {}, 0, nullptr});
    for (SkeletalAnimation* k : SkeletalAnimation::Live().items())
        if (k->isActiveAndEnabled() && !k->gameObject().destroyPending() && k->skeleton())
            items_.push_back(Item{k->sortingOrder, k->serial(), nullptr, nullptr, {}, 0, k});
    // Sprites, bursts and skeletons share one order. The serial decides ties because std::sort is
    // not stable, and equal orders could otherwise change places between frames.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });

    // Needs the finished item list and the mask quads, and must come before the first draw for the
    // batch to be of use. From here on items_ must not change: the loop below holds references
    // into it.
    PrepareTextures();
    const Mapping& screenMap = screenMap_;
    for (size_t i = 0; i < items_.size();) {
        const Item& it = items_[i];
        if (it.burst) {
            DrawParticles(*it.burst, screenMap);
            ++i;
            continue;
        }
        if (it.skeleton) {
            DrawSkeleton(*it.skeleton, screenMap);
            ++i;
            continue;
        }
        if (it.sprite->maskInteraction == SpriteRenderer::MaskInteraction::None) {
            DrawSprite(it, screenMap);
            ++stats.spritesDrawn;
            ++i;
            continue;
        }
        // A run: consecutive sprites with the same interaction and the same masks, composed together.
        size_t j = i + 1;
        // The test for a sprite comes first because bursts and skeletons have none, so they end a
        // run. Only neighbours in the sorted list are joined, which keeps the drawing order:
        // masked A, masked B, plain C, masked D gives the runs {A, B} and {D}.
        while (j < items_.size() && items_[j].sprite && items_[j].masks == it.masks &&
               items_[j].sprite->maskInteraction == it.sprite->maskInteraction)
            ++j;
        DrawRun(i, j);
        i = j;
    }
}

// The plain and sliced sprites and the masks of this frame rasterised in one batch before drawing (a level's
// first frame makes all its art at once); each request is the one DrawSprite and the masks make.
void SpritePass::PrepareTextures() {
    requests_.clear();
    // The union of the mask bits in use, so that art of masks which touch no queued sprite is not
    // requested.
    std::uint64_t maskUse = 0;
    for (const Item& it : items_) {
        maskUse |= it.masks;
        if (!it.sprite) continue;
        const SpriteRenderer& s = *it.sprite;
        if (s.drawMode == SpriteRenderer::DrawMode::Tiled) continue;  // strips are built from their own tile
        const bool sliced = s.drawMode == SpriteRenderer::DrawMode::Sliced &&
                            (s.sliceLeftBottom.x > 0.0f || s.sliceLeftBottom.y > 0.0f ||
                             s.sliceRightTop.x > 0.0f || s.sliceRightTop.y > 0.0f);
        // The size and the conditions must match those in DrawSprite, or the batch makes a texture
        // that drawing then does not ask for. With 64 pixel art, 100 art pixels per unit, ppu_ 60
        // and outScale_ 2, an art pixel takes 1.2 output pixels and the request is 76.8 wide.
        if (sliced) {
            const SpriteInfo info = cache_->Info(s.sprite);
            const float ppuArt = s.pixelsPerUnit > 1e-3f ? s.pixelsPerUnit : 100.0f;
            const float perArtPixel = ppu_ * outScale_ / ppuArt;
            // A request points at the component's own sprite name instead of copying it, so the
            // component has to stay alive and unchanged until Prepare has run.
            requests_.push_back(
                {&s.sprite, info.naturalWidth * perArtPixel, info.naturalHeight * perArtPixel});
        } else {
            requests_.push_back({&s.sprite, it.quad.w * outScale_, it.quad.h * outScale_});
        }
    }
    // Masks without a sprite are plain rectangles drawn with the cache's white texture and need no
    // art.
    for (size_t i = 0; i < masks_.size(); ++i)  // the masks some sprite uses this frame
        if ((maskUse & (std::uint64_t{1} << i)) && !masks_[i]->sprite.empty())
            requests_.push_back(
                {&masks_[i]->sprite, maskQuads_[i].w * outScale_, maskQuads_[i].h * outScale_});
    cache_->Prepare(requests_);
}

// Chooses a texture by draw mode, appends the outline and then the art over it. `m` affects only
// where the copies land: texture sizes use outScale_, so a caller's mapping must have that same
// scale.
void SpritePass::DrawSprite(const Item& item, const Mapping& m) {
    const SpriteRenderer& s = *item.sprite;
    const Quad& q = item.quad;
    const bool tiled = s.drawMode == SpriteRenderer::DrawMode::Tiled;
    // Sliced mode with four zero borders has nothing to keep unstretched, so it is drawn as a
    // plain sprite.
    const bool sliced = s.drawMode == SpriteRenderer::DrawMode::Sliced &&
                        (s.sliceLeftBottom.x > 0.0f || s.sliceLeftBottom.y > 0.0f ||
                         s.sliceRightTop.x > 0.0f || s.sliceRightTop.y > 0.0f);
    CachedTexture tex;
    SDL_Rect src{0, 0, 0, 0};
    const SDL_Rect* srcPtr = nullptr;
    SpriteInfo sliceInfo;
    if (sliced) {
        // Borders keep their natural size: the art is rasterised at its natural scale on this screen.
        sliceInfo = cache_->Info(s.sprite);
        float ppuArt = s.pixelsPerUnit > 1e-3f ? s.pixelsPerUnit : 100.0f;
        float perArtPixel = ppu_ * outScale_ / ppuArt;
        tex = cache_->ForSize(s.sprite, sliceInfo.naturalWidth * perArtPixel,
                              sliceInfo.naturalHeight * perArtPixel);
    }
    if (tiled) {
        // The strip is built at output pixels: tiles keep their natural size and the last one is clipped.
        SpriteInfo info = cache_->Info(s.sprite);
        float ppuArt = s.pixelsPerUnit > 1e-3f ? s.pixelsPerUnit : 100.0f;
        float perArtPixel = ppu_ * outScale_ / ppuArt;
        // Rounded to whole pixels and never below 1, so a tile that is tiny on screen still has a
        // size: 32 art pixels at 1.2 give a tile of 38.
        int tw = std::max(1, static_cast<int>(std::lround(info.naturalWidth * perArtPixel)));
        int th = std::max(1, static_cast<int>(std::lround(info.naturalHeight * perArtPixel)));
        int sw = std::max(1, static_cast<int>(std::lround(q.w * outScale_)));
        int sh = std::max(1, static_cast<int>(std::lround(q.h * outScale_)));
        // Missing art, or a strip or tile over 4096 pixels on a side, leaves `tex` empty, and the
        // sprite is drawn below as one stretched picture.
        if (!info.missing && sw <= 4096 && sh <= 4096 && tw <= 4096 && th <= 4096) {
            tex = cache_->Tiled(s.sprite, tw, th, sw, sh);
            // Only a real strip is cut to the wanted size; the minimum keeps the source inside the
            // texture. A fallback picture is copied whole.
            if (!tex.fallback) {
                src = {0, 0, std::min(sw, tex.width), std::min(sh, tex.height)};
                srcPtr = &src;
            }
        }
    }
    // Reached by plain sprites, and by tiled or sliced ones that got no texture above.
    if (!tex.texture) tex = cache_->ForSize(s.sprite, q.w * outScale_, q.h * outScale_);
    if (!tex.texture) return;

    // Appended before the art, so the sprite covers all but the rim of its outline.
    if (SpriteOutline* o = s.outline(); o && o->Visible()) {
        float radiusPx = std::max(1.0f, o->width * ppu_ * outScale_);
        Quad oq = q;
        CachedTexture otex;
        if (!tiled && !sliced && !tex.fallback) {
            // Output pixels per texel on each axis. The outline's radius is counted in texels, so
            // the wanted pixels are divided by the mean of the two.
            float kx = q.w * outScale_ / static_cast<float>(tex.width);
            float ky = q.h * outScale_ / static_cast<float>(tex.height);
            float k = 0.5f * (kx + ky);
            if (k > 1e-6f) {
                // A radius of 3 pixels on a texture shown at 2 pixels per texel gives ceil(1.5) =
                // 2 texels. The small subtraction stops rounding noise such as 2.0004 from
                // becoming 3.
                int radius = std::clamp(static_cast<int>(std::ceil(radiusPx / k - 1e-3f)), 1, 64);
                otex = cache_->Outline(s.sprite, tex, radius);
                // The quad grows by the same number of texels on both sides, each axis with its
                // own factor: 2 texels at 2 pixels each add 8 output pixels to the width, divided
                // by outScale_ for logical units.
                oq.w = q.w + 2.0f * static_cast<float>(radius) * kx / outScale_;
                oq.h = q.h + 2.0f * static_cast<float>(radius) * ky / outScale_;
            }
        }
        if (!otex.texture) {
            // Tiled and sliced art and the checker fill their rectangle: the outline is the rectangle grown.
            otex = cache_->White();
            oq.w = q.w + 2.0f * radiusPx / outScale_;
            oq.h = q.h + 2.0f * radiusPx / outScale_;
        }
        if (otex.texture) {
            Copy(otex, nullptr, oq, m, o->color);
            ++stats_->outlinesDrawn;
        }
    }
    // The borders are measured in the real art's pixels, so a fallback texture or missing art is
    // copied whole instead.
    if (sliced && !tex.fallback && !sliceInfo.missing)
        DrawSliced(tex, sliceInfo, s, q, m);
    else
        Copy(tex, srcPtr, q, m, s.color);
}

// Nine pieces (fewer when borders are zero), each turned about the sprite's centre with the sprite.
void SpritePass::DrawSliced(const CachedTexture& tex, const SpriteInfo& info, const SpriteRenderer& s,
                            const Quad& q, const Mapping& m) {
    const float nw = info.naturalWidth, nh = info.naturalHeight;
    const float ppuArt = s.pixelsPerUnit > 1e-3f ? s.pixelsPerUnit : 100.0f;
    const float perArt = ppu_ / ppuArt;  // logical units per art pixel
    // Left and bottom borders are served first and the opposite ones get what remains, so the cuts
    // never cross: art 30 wide with borders of 20 and 20 is cut as 20 and 10.
    const float left = std::clamp(s.sliceLeftBottom.x, 0.0f, nw);
    const float right = std::clamp(s.sliceRightTop.x, 0.0f, nw - left);
    const float bottom = std::clamp(s.sliceLeftBottom.y, 0.0f, nh);
    const float top = std::clamp(s.sliceRightTop.y, 0.0f, nh - bottom);
    // Borders shrink together when the sprite is smaller than they are.
    const float shrinkX = std::min(1.0f, q.w / std::max(1e-6f, (left + right) * perArt));
    // Borders that need 24 units in a sprite 12 high are halved, which leaves a middle of zero
    // height that is skipped below. The lower bound on the divisor covers borders of zero.
    const float shrinkY = std::min(1.0f, q.h / std::max(1e-6f, (top + bottom) * perArt));
    const float artX[4] = {0.0f, left, nw - right, nw};
    const float artY[4] = {0.0f, top, nh - bottom, nh};  // texture rows run top-down
    // The middle takes what the borders leave, so the three widths add up to the sprite's width.
    const float dstW[3] = {left * perArt * shrinkX, q.w - (left + right) * perArt * shrinkX,
                           right * perArt * shrinkX};
    const float dstH[3] = {top * perArt * shrinkY, q.h - (top + bottom) * perArt * shrinkY,
                           bottom * perArt * shrinkY};
    // Texels per art pixel: the cached texture need not have the art's natural size.
    const float tx = static_cast<float>(tex.width) / nw, ty = static_cast<float>(tex.height) / nh;
    const float rad = q.angle * kDegToRad, c = std::cos(rad), sn = std::sin(rad);
    float y = -q.h * 0.5f;
    for (int row = 0; row < 3; ++row) {
        float x = -q.w * 0.5f;
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{static_cast<int>(std::lround(artX[col] * tx)),
                         static_cast<int>(std::lround(artY[row] * ty)), 0, 0};
            // Taken as the difference of two rounded edges, so neighbouring pieces share a texel
            // edge without gap or overlap. Edges at 10.4 and 20.8 become 10 and 21, a width of 11,
            // where rounding the width itself would give 10.
            src.w = static_cast<int>(std::lround(artX[col + 1] * tx)) - src.x;
            src.h = static_cast<int>(std::lround(artY[row + 1] * ty)) - src.y;
            if (src.w > 0 && src.h > 0 && dstW[col] > 1e-4f && dstH[row] > 1e-4f) {
                float lx = x + dstW[col] * 0.5f, ly = y + dstH[row] * 0.5f;
                // The piece moves to the mirrored side and also keeps the quad's flip for its own
                // texels; both are needed for the whole to look mirrored.
                if (q.flipX) lx = -lx;
                if (q.flipY) ly = -ly;
                Quad piece = q;
                piece.cx = q.cx + lx * c - ly * sn;  // SDL turns clockwise on the y-down screen
                piece.cy = q.cy + lx * sn + ly * c;
                piece.w = dstW[col];
                piece.h = dstH[row];
                Copy(tex, &src, piece, m, s.color);
            }
            x += dstW[col];
        }
        y += dstH[row];
    }
}

// One texture serves the whole burst, asked for at the larger of the start and end sizes, so
// particles between those sizes are scaled down from it rather than up.
void SpritePass::DrawParticles(ParticleBurst& burst, const Mapping& m) {
    float biggest = std::max(burst.startSize, burst.endSize) * ppu_ * outScale_;
    float aspect = 1.0f;
    CachedTexture tex;
    if (burst.sprite.empty()) {
        tex = cache_->Dot();
    } else {
        SpriteInfo info = cache_->Info(burst.sprite);
        // A particle's size is its width and the height follows the art: 100 x 50 art gives 0.5.
        // The lower bound avoids dividing by a zero width.
        aspect = info.naturalHeight / std::max(1.0f, info.naturalWidth);
        tex = cache_->ForSize(burst.sprite, biggest, biggest * aspect);
    }
    if (!tex.texture) return;
    for (const ParticleBurst::Particle& p : burst.particles()) {
        float size = burst.SizeOf(p) * ppu_;
        // Particles under a twentieth of an output pixel would show nothing; they are neither
        // drawn nor counted.
        if (size * outScale_ < 0.05f) continue;
        Vector2 at = ToScreen(p.position);
        Quad q;
        q.cx = at.x;
        q.cy = at.y;
        q.w = size;
        q.h = size * aspect;
        q.minX = at.x - q.w * 0.5f;
        q.maxX = at.x + q.w * 0.5f;
        q.minY = at.y - q.h * 0.5f;
        q.maxY = at.y + q.h * 0.5f;
        if (!OnScreen(q, 0.0f)) continue;
        Copy(tex, nullptr, q, m, burst.ColorOf(p));
        ++stats_->particlesDrawn;
    }
}

// Each attachment as a rectangle through its corners: centre, width along its lower edge, height along its
// left edge, turned as its lower edge; mirrored attachments flip vertically. At rest in the setup pose a
// skeleton with a setup sprite draws that one picture instead.
void SpritePass::DrawSkeleton(SkeletalAnimation& anim, const Mapping& m) {
    Anim::Skeleton* sk = anim.skeleton();
    if (!sk) return;
    const Anim::SkeletonData& d = sk->data();
    const Transform& t = anim.transform();
    const Vector3 pos = t.position();
    const Vector3 sc = t.lossyScale();
    const float unit = anim.pixelsPerUnit > 1e-6f ? 1.0f / anim.pixelsPerUnit : 0.01f;
    const float rad = t.rotation() * kDegToRad, cr = std::cos(rad), sr = std::sin(rad);
    // Output pixels per skeleton unit, used only to choose texture sizes, so mirroring is dropped.
    const float kx = std::abs(sc.x) * unit * ppu_ * outScale_, ky = std::abs(sc.y) * unit * ppu_ * outScale_;
    // `c`: skeleton-space corners; `w` x `h`: the art's setup size in skeleton units.
    auto draw = [&](const Vector2 c[4], const std::string& sprite, float w, float h, const Color& color) {
        Vector2 s[4];
        for (int i = 0; i < 4; ++i) {
            // Scale, then turn, then move. The signed scale is kept here so that mirroring shows
            // in the corners.
            float x = c[i].x * unit * sc.x, y = c[i].y * unit * sc.y;
            s[i] = ToScreen({pos.x + x * cr - y * sr, pos.y + x * sr + y * cr});
        }
        // Corners run lower left, upper left, upper right, lower right, as in the setup picture
        // below: `ex` follows the lower edge and `ey` the left one.
        const Vector2 ex = s[3] - s[0], ey = s[1] - s[0];
        Quad q;
        q.cx = (s[0].x + s[1].x + s[2].x + s[3].x) * 0.25f;
        q.cy = (s[0].y + s[1].y + s[2].y + s[3].y) * 0.25f;
        q.w = ex.Magnitude();
        q.h = ey.Magnitude();
        if (!(q.w > 1e-4f) || !(q.h > 1e-4f)) return;
        // Measured between points already on the y-down screen, so it is clockwise as it stands
        // and is not negated as in Place.
        q.angle = std::atan2(ex.y, ex.x) / kDegToRad;
        // One vertical flip covers mirroring on either axis: mirrored in x, the lower edge points
        // left, and a half turn with a vertical flip equals a horizontal flip. Mirrored on both
        // axes, the sign stays negative and the half turn alone is right.
        q.flipY = ex.x * ey.y - ex.y * ey.x > 0.0f;  // on the y-down screen an unmirrored quad turns negative
        q.minX = std::min({s[0].x, s[1].x, s[2].x, s[3].x});
        q.maxX = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
        q.minY = std::min({s[0].y, s[1].y, s[2].y, s[3].y});
        q.maxY = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
        if (!std::isfinite(q.minX) || !std::isfinite(q.maxX) || !std::isfinite(q.minY) ||
            !std::isfinite(q.maxY))
            return;
        // Attachments are tested and counted one by one, so a single skeleton can add several to
        // either count.
        if (!OnScreen(q, 0.0f)) {
            ++stats_->spritesCulled;
            return;
        }
        // The size comes from the setup pose, not from the corners, so a bone that scales during
        // an animation does not ask for a new texture size each frame.
        CachedTexture tex = cache_->ForSize(sprite, w * kx, h * ky);
        if (!tex.texture) return;
        Copy(tex, nullptr, q, m, color);
        ++stats_->spritesDrawn;
    };
    // One picture over the setup bounds replaces all the attachments; only the component's colour
    // tints it.
    if (!d.setupSprite.empty() && sk->InSetupPose()) {
        const float x0 = d.boundsX, y0 = d.boundsY, x1 = d.boundsX + d.boundsWidth,
                    y1 = d.boundsY + d.boundsHeight;
        const Vector2 c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        draw(c, d.setupSprite, d.boundsWidth, d.boundsHeight, anim.color);
        return;
    }
    // The list is followed in the skeleton's own order, so later slots cover earlier ones.
    for (int slot : sk->drawOrder()) {
        Vector2 c[4];
        // A slot without corners is passed over before its attachment is dereferenced below.
        if (!sk->AttachmentCorners(slot, c)) continue;
        const Anim::Skeleton::Slot& sl = sk->slots()[slot];
        const Anim::SkeletonData::Attachment& a = *sl.attachment;
        const Vector2 setup = d.setupScale[d.slots[slot].bone];
        // The three tints multiply channel by channel: alphas of 0.5, 1 and 0.5 give 0.25.
        draw(c, a.sprite, a.width * setup.x, a.height * setup.y,
             {sl.color.r * a.color.r * anim.color.r, sl.color.g * a.color.g * anim.color.g,
              sl.color.b * a.color.b * anim.color.b, sl.color.a * a.color.a * anim.color.a});
    }
}

}  // namespace Platform::Backend
