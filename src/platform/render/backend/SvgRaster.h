#pragma once
// SVG rasterising with SDL_image. The rasteriser walks every row of the image once per shape, so a large
// image is cut into bands of rows, each rendered from its own copy of the document on the work pool.

#include <SDL.h>

#include <string>
#include <vector>

namespace Platform::Backend {

// The surface as RGBA32 (converted and freed when it is not), or nullptr.
SDL_Surface* ToRgba(SDL_Surface* s);
// True when every pixel of an RGBA32 surface has full alpha (a backdrop): the software renderer copies such
// art several times faster without blending.
bool Opaque(const SDL_Surface& s);
// The size the rasteriser gives the document drawn at its natural size, read from the root element's width
// and height without rasterising it; false when the document does not state them plainly (px or no unit).
bool SvgDocumentSize(const std::string& document, int& width, int& height);

// The document at w x h pixels (aspect kept, as IMG_LoadSizedSVG_RW gives it; 0 x 0 is its natural size),
// as an RGBA32 surface; nullptr with SDL's error set when it does not rasterise.
SDL_Surface* RasteriseSvg(const std::string& document, int w, int h);

// The same raster, one band of rows per job of `jobs` (the caller runs them, possibly in parallel), the
// bands put together by Finish. Empty when the document cannot be cut (no plain size or view box, an
// aspect rule of its own) or is too small to be worth it: then RasteriseSvg serves.
class SvgBands {
  public:
    SvgBands(const std::string& document, int w, int h, int bands);
    ~SvgBands();
    SvgBands(const SvgBands&) = delete;
    SvgBands& operator=(const SvgBands&) = delete;

    int count() const { return static_cast<int>(docs_.size()); }
    void Render(int band);  // thread-safe for distinct bands
    // The whole raster once every band rendered, ownership to the caller; nullptr when a band failed.
    SDL_Surface* Finish();
    // Once every band rendered: true when all did; their surfaces top to bottom, and whether every pixel
    // of them is fully opaque (learnt by the bands' own jobs).
    bool Complete() const;
    std::vector<const SDL_Surface*> Parts() const;
    bool Opaque() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::string> docs_;
    std::vector<int> rows_;  // first row of each band, then the height
    std::vector<SDL_Surface*> parts_;
    std::vector<char> opaque_;  // per band, written by its job
};

// Rows [y0, y1) of the document's w x h raster as a document of its own, w x (y1 - y0) at its natural size;
// empty when the document cannot be cut that way.
std::string SvgBandDocument(const std::string& document, int w, int h, int y0, int y1);

}  // namespace Platform::Backend
