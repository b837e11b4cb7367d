#pragma once
// One frame's drawing as plain items in draw order, placed in output pixels: every pass appends to it and
// one backend (DrawBackend.h) puts it on the screen through SDL_Renderer. Holding the frame as data is what
// lets the opaque-backdrop rule and the unchanged-frame test look at the whole frame before it is drawn.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Backend {

// Pixels a graphic makes itself (a text), which a backend makes a texture of when it draws them: plain, or
// with a tint multiplied in beforehand (SoftwareBackend).
class OwnPixels {
  public:
    virtual SDL_Texture* TextureFor(SDL_Renderer* renderer) = 0;
    virtual SDL_Texture* TintedFor(SDL_Renderer* renderer, SDL_Color tint) = 0;

  protected:
    ~OwnPixels() = default;
};

struct DrawItem {
    enum class Kind : std::uint8_t {
        Copy,       // `texture` (all of it, or `src`) onto `dst`, turned by `angle` about its centre
        Fill,       // `dst` in `tint`
        Triangles,  // vertices [first, first + count) of the list, textured by `texture` when set
        Clip,       // later items are cut to `clip` (with `clipped` false: only to the screen)
        Masked,     // the next `count` items are drawn off screen into `clip` and keep their pixels only
                    // where the `maskCount` items after them cover (`inside`) or do not cover; see
                    // DrawList::BeginMasked
    };
    Kind kind = Kind::Copy;
    // Blend over what is below; false: write the pixels as they are. An upright copy of opaque art at full
    // alpha is written as it is anyway (the same pixels, several times faster in software).
    bool blend = true;
    bool wholeTexture = true;  // Copy: all of the texture, else `src` (or `uv` of art not yet made)
    bool opaque = false;       // Copy: every pixel of the texture is opaque
    // Copy: a whole texture drawn within a pixel and a half of its own size is drawn pixel for pixel,
    // centred (user-interface art is rasterised for its drawn size, rounded up: crisp, and no rescaling).
    bool snap = false;
    bool clipped = false;  // a Clip item cuts this one (a Clip item: it cuts what follows)
    bool grouped = false;  // inside a masked group: placed in the group's target
    bool inside = true;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color tint{255, 255, 255, 255};  // colour and alpha modulation (the colour of a Fill)
    std::uint8_t cutoff = 255;           // Masked: coverage at or below this counts as none
    SDL_Texture* texture = nullptr;
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    SDL_Rect clip{0, 0, 0, 0};
    double angle = 0.0;  // clockwise degrees
    int first = 0, count = 0, maskCount = 0;
    // Copy and Triangles: pixels drawn instead of `texture`, and which version of them (they change when a
    // text is drawn again).
    OwnPixels* pixels = nullptr;
    std::uint64_t version = 0;
    // Art of the texture cache named, not yet made: a Copy or Triangles item with `art` set and no texture
    // gets the texture of `art` at about artWidth x artHeight output pixels when the frame is resolved
    // (ResolveArt), so that art hidden under a backdrop is never rasterised. `uv`: the part of it a Copy
    // shows, in texture coordinates (upper-left and lower-right corners).
    const std::string* art = nullptr;
    float artWidth = 0.0f, artHeight = 0.0f;
    SDL_FPoint uv0{0.0f, 0.0f}, uv1{1.0f, 1.0f};
};

// True for an angle of whole turns (within a thousandth of a degree): a copy at it is upright.
bool Upright(double angle);

class DrawList {
  public:
    // The output the frame is for: its pixels, and the screen (the renderer's logical area) in them as a
    // scale and an offset. Clears the items.
    void Begin(int outputWidth, int outputHeight, float scale, float offsetX, float offsetY,
               float screenWidth, float screenHeight);
    void Clear();

    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // Output pixels per logical unit, and where the logical origin is.
    float scale() const { return scale_; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }
    // The screen in logical units, and in whole output pixels (what every item is cut to).
    float screenWidth() const { return screenW_; }
    float screenHeight() const { return screenH_; }
    SDL_Rect ScreenRect() const;
    SDL_FPoint ToOutput(float logicalX, float logicalY) const {
        return {logicalX * scale_ + offsetX_, logicalY * scale_ + offsetY_};
    }

    // Appenders; each returns the new item for fields they do not take.
    DrawItem& Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint);
    DrawItem& CopyTurned(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                         SDL_RendererFlip flip, SDL_Color tint);
    DrawItem& Fill(const SDL_FRect& dst, SDL_Color colour, bool blend = true);
    DrawItem& Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    // Cuts what follows to `clip` (output pixels); nullptr: to the screen only.
    void Clip(const SDL_Rect* clip);
    // Starts a masked group over `region` (output pixels). Append the content, call MaskContentDone, append
    // the mask's coverage, then call EndMasked. Items of the group are placed relative to the region's
    // corner (they are drawn into a region-sized target).
    void BeginMasked(const SDL_Rect& region, bool inside, std::uint8_t cutoff);
    void MaskContentDone();
    void EndMasked();

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    std::size_t size() const { return items_.size(); }

    // True when item i's rectangle holds the whole screen, it is cut by no clip and it is in no masked group:
    // it covers the screen if its pixels are opaque (Covers).
    bool SpansScreen(std::size_t i) const;
    // True when item i decides every pixel of the screen, whatever is below: it spans the screen and is a
    // fill written without blending or at full alpha, or an upright copy written without blending or of
    // opaque art at full alpha.
    bool Covers(std::size_t i) const;
    // Sets a Copy item's `src` from its `uv0`/`uv1` for a texture of w x h pixels (rounded to whole pixels; a
    // part that rounds to all of it is all of it). False when it rounds to nothing: nothing to draw.
    static bool PartFromUv(DrawItem& item, int w, int h);
    // Copy items are written without blending (see DrawItem::blend).
    static bool WrittenAsIs(const DrawItem& item);
    // Appends every item of `other` (placed for the same output).
    void Append(const DrawList& other);
    std::vector<DrawItem>& mutableItems() { return items_; }
    // Drops items [0, end): they are hidden under item `end`.
    void DropBefore(std::size_t end);

    // A hash of what the list puts on the screen: equal lists draw equal pictures (given equal texture
    // pixels, which `owner`/`version` and the caller's texture generation stand for).
    std::uint64_t Signature(std::uint64_t seed) const;

  private:
    std::vector<DrawItem> items_;
    std::vector<SDL_Vertex> vertices_;
    int outputW_ = 0, outputH_ = 0;
    float scale_ = 1.0f, offsetX_ = 0.0f, offsetY_ = 0.0f;
    float screenW_ = 0.0f, screenH_ = 0.0f;
    DrawItem& Add(DrawItem::Kind kind);
    int openMasked_ = -1;  // the Masked item being filled
    bool maskContent_ = false;
    bool clipOn_ = false;  // a Clip item is in force
};

}  // namespace Platform::Backend
