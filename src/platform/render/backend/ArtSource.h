#pragma once
// The art source: turns an asset (an SVG or image file's bytes, or a raster made elsewhere such as a text)
// into a CPU raster at the size it is drawn, and owns the on-disk raster cache. It knows nothing of textures
// or windows; the texture cache makes textures of what it gives.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/backend/RasterCache.h"

namespace Platform::Backend {

class ArtSource {
  public:
    static constexpr int kMaxSide = 4096;                      // largest raster side made
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;  // larger art files are refused

    // The bytes of the asset at `path` (a plain relative path under the assets root); false with `why`.
    static bool Read(const std::string& path, std::string& bytes, std::string& why);
    static bool NamedSvg(const std::string& path);  // by its extension
    // An SVG document by the image library's own test (an "<svg" element within the first 4 KB), made here so
    // that art from the raster cache needs no image library at all.
    static bool LooksLikeSvg(const std::string& bytes);

    // The art as an RGBA32 surface (the caller's): an SVG at w x h (aspect kept; 0 x 0 its natural size)
    // from the raster cache or rasterised (and kept there), an image as decoded. `name` is for log lines.
    // nullptr with SDL's error set when it does not decode.
    SDL_Surface* Raster(const std::string& name, const std::string& bytes, bool svg, int w, int h);
    // The same at exactly w x h pixels (resampled when the document's aspect differs).
    SDL_Surface* ExactRaster(const std::string& name, const std::string& bytes, bool svg, int w, int h);

    // One SVG raster wanted in a batch: `surface` is filled by RasteriseAll (nullptr when it failed).
    struct Wanted {
        const std::string* name;
        const std::string* bytes;
        int w, h;
        SDL_Surface* surface = nullptr;  // the caller's once made
    };
    // The raster cache's copy of an SVG asked at w x h (the raster RasteriseSvg makes of that, whose size
    // SvgRasterSize tells); empty on a miss.
    RasterView Cached(const std::string& bytes, int w, int h) const;
    // Rasterises every wanted SVG at once on the work pool, one job a raster, and keeps each in the cache.
    void RasteriseAll(std::vector<Wanted>& wanted);

    // Rasters made elsewhere (texts), kept under `document` whatever their size and 32-bit format: a surface
    // over the cached pixels, which `keeper` holds (they are read only), or nullptr on a miss.
    SDL_Surface* CachedAnySize(const std::string& document, std::shared_ptr<const void>& keeper) const;
    void KeepAnySize(const std::string& document, const SDL_Surface& raster);

    // Made pixels: `tile` repeated over width x height (columns from the left edge, rows centred), a white
    // silhouette of `art` grown by `radius` pixels on each side, the magenta checker drawn for missing art,
    // a 4 x 4 white square and a soft round dot. Each a new RGBA32 surface, or nullptr.
    static SDL_Surface* Strip(SDL_Surface* tile, int width, int height);
    static SDL_Surface* Silhouette(const SDL_Surface& art, int radius);
    static SDL_Surface* Checker();
    static SDL_Surface* WhiteSquare();
    static SDL_Surface* SoftDot();

    // Large SVG rasters are kept in `directory` between runs (empty: off). `baked` is a read-only folder of
    // entries made at build time by tools/bake_rasters (same format, same rasteriser, so the same pixels),
    // looked in when the cache misses: a first start draws its backdrops without rasterising them. An entry
    // for another size or an edited document is simply not found there.
    void SetRasterCache(const std::string& directory, const std::string& baked = "") {
        disk_.SetDirectory(directory);
        baked_.SetDirectory(baked);
    }
    long long rasterisations() const { return rasterisations_; }  // SVG rasterisations and image decodes

  private:
    // One debug line a raster: its name, size, the size asked of an SVG, how it was made and how long it
    // took.
    static void LogRaster(const std::string& name, const SDL_Surface& s, int askedW, int askedH, Uint64 start,
                          const std::string& how);
    RasterCache disk_;
    RasterCache baked_;  // only read
    long long rasterisations_ = 0;
};

}  // namespace Platform::Backend
