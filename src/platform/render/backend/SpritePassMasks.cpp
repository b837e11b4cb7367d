// The world pass's masked runs: a rectangle mask clips, any other mask is composed off screen.
#include <algorithm>
#include <cmath>

#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteOutline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/SpritePass.h"

namespace Platform::Backend {

namespace {
// True near multiples of 90 degrees, where the doubled angle has a sine of zero: 90 gives sin 180
// = 0, while 45 gives 1. At those angles a quad's bounding box is the quad itself, which is what
// lets it serve as a clip rectangle.
bool RightAngled(float angle) {
    return std::abs(std::sin(2.0f * angle * 3.14159265358979f / 180.0f)) < 1e-4f;
}
}  // namespace

// Draws items [begin, end), which must be a non-empty run of sprites sharing one interaction and
// one set of masks, since the first item is asked on behalf of all. It tries the cheapest way
// first: no mask in reach, then clipping, then composing off screen.
void SpritePass::DrawRun(size_t begin, size_t end) {
    const Item& first = items_[begin];
    const bool inside = first.sprite->maskInteraction == SpriteRenderer::MaskInteraction::VisibleInsideMask;
    const Mapping& screenMap = screenMap_;
    auto drawPlain = [&] {
        for (size_t i = begin; i < end; ++i) {
            DrawSprite(items_[i], screenMap);
            ++stats_->spritesDrawn;
        }
    };
    // Bounds of the run and of its masks, in logical units.
    float rx0 = 1e30f, ry0 = 1e30f, rx1 = -1e30f, ry1 = -1e30f;
    for (size_t i = begin; i < end; ++i) {
        const Quad& q = items_[i].quad;
        float margin = 1.0f;
        // The outline's width is counted whether or not it is visible; a box that is too large
        // costs area but cuts nothing off.
        if (const SpriteOutline* o = items_[i].sprite->outline()) margin += o->width * ppu_;
        rx0 = std::min(rx0, q.minX - margin);
        ry0 = std::min(ry0, q.minY - margin);
        rx1 = std::max(rx1, q.maxX + margin);
        ry1 = std::max(ry1, q.maxY + margin);
    }
    // Starts inside out, so the first mask sets all four bounds.
    float mx0 = 1e30f, my0 = 1e30f, mx1 = -1e30f, my1 = -1e30f;
    int maskCount = 0;
    size_t onlyMask = 0;
    for (size_t i = 0; i < masks_.size(); ++i) {
        // Passes over masks that do not act on this run and those DrawItems could not place.
        if (!(first.masks & (std::uint64_t{1} << i)) || maskQuads_[i].w <= 0.0f) continue;
        const Quad& q = maskQuads_[i];
        mx0 = std::min(mx0, q.minX);
        my0 = std::min(my0, q.minY);
        mx1 = std::max(mx1, q.maxX);
        my1 = std::max(my1, q.maxY);
        ++maskCount;
        onlyMask = i;
    }
    // Boxes that merely touch do not overlap. Without a usable mask this is false as well.
    const bool overlap = maskCount > 0 && mx0 < rx1 && mx1 > rx0 && my0 < ry1 && my1 > ry0;
    // Out of reach of its masks, a run shown only inside them has nothing to show, and one shown
    // outside them is simply drawn in full.
    if (!overlap) {
        if (inside)
            stats_->spritesCulled += static_cast<int>(end - begin);
        else
            drawPlain();
        return;
    }
    // Only a single upright rectangle can be expressed as clip rectangles; several masks, mask art
    // or a tilted mask need composing.
    if (maskCount == 1 && masks_[onlyMask]->sprite.empty() && RightAngled(maskQuads_[onlyMask].angle)) {
        if (DrawRunClipped(begin, end, maskQuads_[onlyMask], inside)) return;
    }
    float x0 = std::max(0.0f, rx0), y0 = std::max(0.0f, ry0);
    float x1 = std::min(screen_.x, rx1), y1 = std::min(screen_.y, ry1);
    // Nothing beyond the masks can show, so the region shrinks to them. A run shown outside its
    // masks needs its whole area.
    if (inside) {
        x0 = std::max(x0, mx0);
        y0 = std::max(y0, my0);
        x1 = std::min(x1, mx1);
        y1 = std::min(y1, my1);
    }
    if (x1 <= x0 || y1 <= y0) {
        stats_->spritesCulled += static_cast<int>(end - begin);
        return;
    }
    DrawRunComposed(begin, end, x0, y0, x1, y1);
}

// Draws the run through clip rectangles: the mask itself, or up to four bands around it.
bool SpritePass::DrawRunClipped(size_t begin, size_t end, const Quad& mask, bool inside) {
    // Everything in output pixels: the screen area, the mask's rectangle and the bands it leaves.
    const Mapping& m = screenMap_;
    // Edges are rounded rather than sizes, so bands that meet use the same pixel edge.
    auto px = [&](float v, float offset) { return static_cast<int>(std::lround(v * m.scale + offset)); };
    const int sx0 = px(0.0f, m.offsetX), sy0 = px(0.0f, m.offsetY);
    const int sx1 = px(screen_.x, m.offsetX), sy1 = px(screen_.y, m.offsetY);
    // Clamped to the screen, so a mask reaching past an edge leaves a band of zero size there,
    // which the loop skips.
    const int x0 = std::clamp(px(mask.minX, m.offsetX), sx0, sx1);
    const int y0 = std::clamp(px(mask.minY, m.offsetY), sy0, sy1);
    const int x1 = std::clamp(px(mask.maxX, m.offsetX), sx0, sx1);
    const int y1 = std::clamp(px(mask.maxY, m.offsetY), sy0, sy1);
    SDL_Rect bands[4];
    int count = 0;
    if (inside) {
        bands[count++] = {x0, y0, x1 - x0, y1 - y0};
    } else {
        // The bands above and below take the full width, those at the sides only the mask's
        // height. On a 100 x 100 screen a mask over x 20 to 60 and y 30 to 70 leaves 100 x 30, 100
        // x 30, 20 x 40 and 40 x 40. They do not overlap, so translucent art is not blended twice.
        bands[count++] = {sx0, sy0, sx1 - sx0, y0 - sy0};
        bands[count++] = {sx0, y1, sx1 - sx0, sy1 - y1};
        bands[count++] = {sx0, y0, x0 - sx0, y1 - y0};
        bands[count++] = {x1, y0, sx1 - x1, y1 - y0};
    }
    for (size_t i = begin; i < end; ++i) {
        const Quad& q = items_[i].quad;
        const float qx0 = q.minX * m.scale + m.offsetX - 2.0f, qx1 = q.maxX * m.scale + m.offsetX + 2.0f;
        const float qy0 = q.minY * m.scale + m.offsetY - 2.0f, qy1 = q.maxY * m.scale + m.offsetY + 2.0f;
        bool drawn = false;
        for (int b = 0; b < count; ++b) {
            const SDL_Rect& band = bands[b];
            if (band.w <= 0 || band.h <= 0) continue;
            if (qx1 < band.x || qx0 > band.x + band.w || qy1 < band.y || qy0 > band.y + band.h) continue;
            // The whole sprite is appended again for each band it meets and the clip cuts it;
            // `drawn` keeps it to one in the count.
            list_->Clip(&band);
            DrawSprite(items_[i], m);
            drawn = true;
        }
        if (drawn)
            ++stats_->spritesDrawn;
        else
            ++stats_->spritesCulled;
    }
    // The clip stays on the list until it is lifted, and would cut the items that follow.
    list_->Clip(nullptr);
    return true;
}

// The run and its masks as a masked group of the list over the region: the backend composes them off
// screen.
void SpritePass::DrawRunComposed(size_t begin, size_t end, float minX, float minY, float maxX, float maxY) {
    const int outW = list_->outputWidth(), outH = list_->outputHeight();
    // Rounded outwards to cover partly touched pixels: at scale 2 without offset, 10.3 to 30.3
    // becomes 20 to 61, a region 41 wide.
    const int px0 = std::clamp(static_cast<int>(std::floor(minX * outScale_ + outOffsetX_)), 0, outW);
    const int py0 = std::clamp(static_cast<int>(std::floor(minY * outScale_ + outOffsetY_)), 0, outH);
    const int px1 = std::clamp(static_cast<int>(std::ceil(maxX * outScale_ + outOffsetX_)), 0, outW);
    const int py1 = std::clamp(static_cast<int>(std::ceil(maxY * outScale_ + outOffsetY_)), 0, outH);
    const int rw = px1 - px0, rh = py1 - py0;
    const bool inside =
        items_[begin].sprite->maskInteraction == SpriteRenderer::MaskInteraction::VisibleInsideMask;
    if (rw <= 0 || rh <= 0) return;
    // The group takes a single cutoff, so the lowest among its usable masks applies to all of
    // them; 0.5 becomes 128 of 255.
    float cutoff = 1.0f;
    for (size_t i = 0; i < masks_.size(); ++i)
        if ((items_[begin].masks & (std::uint64_t{1} << i)) && maskQuads_[i].w > 0.0f)
            cutoff = std::min(cutoff, std::clamp(masks_[i]->alphaCutoff, 0.0f, 1.0f));
    // The calls must keep this order: begin, the sprites, MaskContentDone, the mask shapes, end.
    // What is appended before MaskContentDone is content and what comes after it is mask.
    list_->BeginMasked(SDL_Rect{px0, py0, rw, rh}, inside, static_cast<std::uint8_t>(cutoff * 255.0f + 0.5f));
    // Moves the origin to the region's corner: with px0 = 20, scale 2 and no offset, logical 15 is
    // pixel 30 on screen and pixel 10 in the region.
    const Mapping target{outScale_, outOffsetX_ - static_cast<float>(px0),
                         outOffsetY_ - static_cast<float>(py0)};
    for (size_t i = begin; i < end; ++i) {
        DrawSprite(items_[i], target);
        ++stats_->spritesDrawn;
    }
    list_->MaskContentDone();
    for (size_t i = 0; i < masks_.size(); ++i) {
        if (!(items_[begin].masks & (std::uint64_t{1} << i)) || maskQuads_[i].w <= 0.0f) continue;
        const SpriteMask& mask = *masks_[i];
        const Quad& q = maskQuads_[i];
        CachedTexture tex = mask.sprite.empty()
                                ? cache_->White()
                                : cache_->ForSize(mask.sprite, q.w * outScale_, q.h * outScale_);
        // Tinted plain white, so the texture's own alpha reaches the mask unchanged.
        Copy(tex, nullptr, q, target, Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    list_->EndMasked();
}

}  // namespace Platform::Backend
