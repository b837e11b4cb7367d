/*
 * Records a frame as a flat run of items, with triangle vertices in one side array that items
 * refer to by index. Begin fixes the output size and screen placement and empties the list. Single
 * items are then added through Add, which stamps them with the clip and group state in force, so
 * call order matters. A masked group is a Masked item followed by two counted runs. The finished
 * list can be tested for items that hide everything below, shortened, joined to another or hashed.
 */
#include "platform/render/backend/DrawList.h"

#include <cmath>

#include "platform/render/backend/RasterCache.h"

namespace Platform::Backend {

// fmod keeps the sign of its input, so negative angles are lifted by a turn: -90 becomes 270, and
// -0.0005 becomes 359.9995, which the second test accepts.
bool Upright(double angle) {
    double a = std::fmod(angle, 360.0);
    if (a < 0.0) a += 360.0;
    return a < 1e-3 || a > 360.0 - 1e-3;
}

void DrawList::Begin(int outputWidth, int outputHeight, float scale, float offsetX, float offsetY,
                     float screenWidth, float screenHeight) {
    Clear();
    outputW_ = outputWidth;
    outputH_ = outputHeight;
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    screenW_ = screenWidth;
    screenH_ = screenHeight;
}

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    openMasked_ = -1;
    maskContent_ = false;
    clipOn_ = false;
}

// Rounds the two edges, not the size, so the far edge lands on the pixel nearest its true place:
// offset 0.4 and width 100.3 at scale 1 give 0 to 101, where rounding the width alone would give
// 100.
SDL_Rect DrawList::ScreenRect() const {
    const int x0 = static_cast<int>(std::lround(offsetX_)), y0 = static_cast<int>(std::lround(offsetY_));
    const int x1 = static_cast<int>(std::lround(offsetX_ + screenW_ * scale_));
    const int y1 = static_cast<int>(std::lround(offsetY_ + screenH_ * scale_));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The reference points into items_, so it holds only until the next append, which may move the
// array.
DrawItem& DrawList::Add(DrawItem::Kind kind) {
    DrawItem& item = items_.emplace_back();
    item.kind = kind;
    item.clipped = clipOn_;
    item.grouped = openMasked_ >= 0;
    return item;
}

DrawItem& DrawList::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint) {
    DrawItem& item = Add(DrawItem::Kind::Copy);
    item.texture = texture;
    item.wholeTexture = src == nullptr;
    if (src) item.src = *src;
    item.dst = dst;
    item.tint = tint;
    return item;
}

DrawItem& DrawList::CopyTurned(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                               SDL_RendererFlip flip, SDL_Color tint) {
    DrawItem& item = Copy(texture, src, dst, tint);
    item.angle = angle;
    item.flip = flip;
    return item;
}

DrawItem& DrawList::Fill(const SDL_FRect& dst, SDL_Color colour, bool blend) {
    DrawItem& item = Add(DrawItem::Kind::Fill);
    item.dst = dst;
    item.tint = colour;
    item.blend = blend;
    return item;
}

// The vertices are copied, so the caller's array may go afterwards; it must not lie inside this
// list's own vertices_.
DrawItem& DrawList::Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    DrawItem& item = Add(DrawItem::Kind::Triangles);
    item.texture = texture;
    item.first = static_cast<int>(vertices_.size());
    item.count = count;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    return item;
}

void DrawList::Clip(const SDL_Rect* clip) {
    if (!clip && !clipOn_) return;
    // Searching backwards finds the latest Clip item; if none is left in the list, the cut is
    // simply recorded again.
    if (clip && clipOn_) {
        // The same cut again changes nothing.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (it->kind == DrawItem::Kind::Clip) {
                if (SDL_RectEquals(&it->clip, clip)) return;
                break;
            }
    }
    DrawItem& item = Add(DrawItem::Kind::Clip);
    item.clipped = clip != nullptr;
    if (clip) item.clip = *clip;
    clipOn_ = clip != nullptr;
}

void DrawList::BeginMasked(const SDL_Rect& region, bool inside, std::uint8_t cutoff) {
    // Groups do not nest: an open one is closed first, while items_ still ends with its last item,
    // or its counts would take in the new Masked item.
    if (openMasked_ >= 0) EndMasked();
    DrawItem& item = Add(DrawItem::Kind::Masked);
    item.clip = region;
    item.inside = inside;
    item.cutoff = cutoff;
    // Kept as an index because appends may move the items. It is set after Add, so the Masked item
    // itself is not marked as grouped.
    openMasked_ = static_cast<int>(items_.size()) - 1;
    maskContent_ = true;
}

void DrawList::MaskContentDone() {
    if (openMasked_ < 0 || !maskContent_) return;
    // With the Masked item at index 4 and content at 5 to 7, size is 8 and count is 8 - 4 - 1 = 3.
    // Two mask items then make size 10, and EndMasked gets 10 - 4 - 1 - 3 = 2.
    items_[openMasked_].count = static_cast<int>(items_.size()) - openMasked_ - 1;
    maskContent_ = false;
}

void DrawList::EndMasked() {
    if (openMasked_ < 0) return;
    // If the caller never marked the end of the content, everything so far counts as content and
    // maskCount comes out 0.
    MaskContentDone();
    DrawItem& m = items_[openMasked_];
    m.maskCount = static_cast<int>(items_.size()) - openMasked_ - 1 - m.count;
    openMasked_ = -1;
}

bool DrawList::SpansScreen(std::size_t i) const {
    if (i >= items_.size()) return false;
    const DrawItem& it = items_[i];
    // A clipped item is refused even if its clip would hold the whole screen; the answer errs
    // towards false.
    if (it.clipped || it.grouped) return false;
    if (it.kind != DrawItem::Kind::Fill && it.kind != DrawItem::Kind::Copy) return false;
    if (it.kind == DrawItem::Kind::Copy && !Upright(it.angle)) return false;
    const SDL_Rect screen = ScreenRect();
    return it.dst.x <= static_cast<float>(screen.x) && it.dst.y <= static_cast<float>(screen.y) &&
           it.dst.x + it.dst.w >= static_cast<float>(screen.x + screen.w) &&
           it.dst.y + it.dst.h >= static_cast<float>(screen.y + screen.h);
}

// A blended Fill gives false here even at full alpha; Covers tests the alpha of fills itself.
bool DrawList::WrittenAsIs(const DrawItem& it) {
    if (!it.blend) return true;
    return it.kind == DrawItem::Kind::Copy && it.opaque && it.tint.a == 255 && it.flip == SDL_FLIP_NONE &&
           Upright(it.angle);
}

bool DrawList::PartFromUv(DrawItem& it, int w, int h) {
    if (it.kind != DrawItem::Kind::Copy || it.wholeTexture) return true;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    SDL_Rect src{static_cast<int>(std::lround(it.uv0.x * fw)), static_cast<int>(std::lround(it.uv0.y * fh)),
                 0, 0};
    // Both edges are rounded and then subtracted, so neighbouring parts meet without gap or
    // overlap. In a texture 10 wide, u from 0.25 to 0.5 gives 3 to 5, width 2, and the next part
    // starts at 5; u from 0.51 to 0.54 gives 5 to 5, and the item is left unchanged.
    src.w = static_cast<int>(std::lround(it.uv1.x * fw)) - src.x;
    src.h = static_cast<int>(std::lround(it.uv1.y * fh)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;  // a sliver of a fill: nothing to show
    it.src = src;
    it.wholeTexture = src.x == 0 && src.y == 0 && src.w == w && src.h == h;
    return true;
}

bool DrawList::Covers(std::size_t i) const {
    if (!SpansScreen(i)) return false;
    const DrawItem& it = items_[i];
    if (it.kind == DrawItem::Kind::Fill) return !it.blend || it.tint.a == 255;
    // A copy that only names its art has neither texture nor pixels yet, so it does not count as
    // covering.
    return (it.texture || it.pixels) && WrittenAsIs(it);
}

void DrawList::Append(const DrawList& other) {
    // Taken before the insert: with 6 vertices already here, an item whose first was 3 must now
    // start at 9. The other list must not be this one, since the loop appends to items_ while
    // reading the other's.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (const DrawItem& it : other.items_) {
        items_.push_back(it);
        if (it.kind == DrawItem::Kind::Triangles) items_.back().first += base;
    }
}

void DrawList::DropBefore(std::size_t end) {
    if (end == 0 || end > items_.size()) return;
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(end));
    // Indices move down with the items. The vertices stay where they are, so the first of each
    // remaining Triangles item still holds.
    if (openMasked_ >= 0) openMasked_ -= static_cast<int>(end);
}

// Leaves out first, since the vertices themselves are hashed and their position does not change
// the picture. The art name, its size and uv are left out too, so lists differing only in
// unresolved art hash alike.
std::uint64_t DrawList::Signature(std::uint64_t seed) const {
    PixelHasher hash(seed);
    const int output[2] = {outputW_, outputH_};
    const float frame[5] = {scale_, offsetX_, offsetY_, screenW_, screenH_};
    hash.Add(output, sizeof output);
    hash.Add(frame, sizeof frame);
    for (const DrawItem& it : items_) {
        // Field by field: a struct's padding is no part of it.
        const unsigned char flags[10] = {
            static_cast<unsigned char>(it.kind), it.blend,  it.wholeTexture, it.clipped, it.inside,
            static_cast<unsigned char>(it.flip), it.cutoff, it.grouped,      it.opaque,  it.snap};
        hash.Add(flags, sizeof flags);
        hash.Add(&it.tint, sizeof it.tint);
        // Addresses stand for the textures and pixel sources, so a signature means nothing in
        // another run of the program.
        const std::uintptr_t ids[2] = {reinterpret_cast<std::uintptr_t>(it.texture),
                                       reinterpret_cast<std::uintptr_t>(it.pixels)};
        hash.Add(ids, sizeof ids);
        hash.Add(&it.version, sizeof it.version);
        hash.Add(&it.src, sizeof it.src);
        hash.Add(&it.dst, sizeof it.dst);
        hash.Add(&it.clip, sizeof it.clip);
        hash.Add(&it.angle, sizeof it.angle);
        const int counts[2] = {it.count, it.maskCount};
        hash.Add(counts, sizeof counts);
        if (it.kind == DrawItem::Kind::Triangles && it.count > 0)
            hash.Add(vertices_.data() + it.first, static_cast<std::size_t>(it.count) * sizeof(SDL_Vertex));
    }
    return hash.Finish();
}

}  // namespace Platform::Backend
