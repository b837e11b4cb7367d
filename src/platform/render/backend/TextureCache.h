#pragma once
// The texture cache: GPU textures of one renderer made from the art source's rasters (ArtSource.h), keyed
// by art and size, dropped over a memory budget or when the renderer changes.

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Backend {

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // owned by the cache; nullptr when there is nothing to draw
    int width = 0;                   // texture pixels
    int height = 0;
    bool fallback = false;  // the checker that stands in for a missing or broken file
    bool opaque = false;    // every pixel fully opaque: drawn untinted, it may be copied without blending
};

// Art wanted at about pixelWidth x pixelHeight output pixels (see ForSize); `path` must outlive the call.
struct TextureRequest {
    const std::string* path = nullptr;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
};

// Facts about a sprite file, learnt when it is first used.
struct SpriteInfo {
    float naturalWidth = 16.0f;  // the art's own size in pixels (SVG document size, PNG size)
    float naturalHeight = 16.0f;
    bool missing = true;  // the file could not be read or decoded; the checker is drawn
};

// Paths are relative to the assets root (Assets::Root) and must be plain ("sprites/wall.svg"); anything else
// counts as missing. A missing or broken file logs one line, once, and draws a magenta checker. Textures not
// used for a while are dropped once the cache holds more than its budget, so window resizes do not pile up.
class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Textures belong to one renderer: a different one (or nullptr) drops them all.
    void SetRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const;

    SpriteInfo Info(const std::string& path);
    // The art to draw at about pixelWidth x pixelHeight output pixels. SVG is rasterised at the first step
    // of a 2^(1/4) scale ladder that covers the larger stretch (at most twice the smaller one), so small
    // size changes reuse the texture; PNG is its own size.
    CachedTexture ForSize(const std::string& path, float pixelWidth, float pixelHeight);
    // Makes the SVG rasters of these requests that ForSize would make, all at once on the work pool; a pass
    // calls it with everything it is about to draw, so that a frame with new art waits for the slowest
    // raster instead of all of them in turn.
    void Prepare(const std::vector<TextureRequest>& requests);

    // The art at tileWidth x tileHeight pixels repeated over a texture at least minWidth x height pixels:
    // columns start at the left edge, rows are centred vertically.
    CachedTexture Tiled(const std::string& path, int tileWidth, int tileHeight, int minWidth, int height);
    // A white silhouette of `base` (a ForSize texture of `path`) grown by `radius` texture pixels on each
    // side, for outlines; empty for missing art.
    CachedTexture Outline(const std::string& path, const CachedTexture& base, int radius);
    // A 4x4 white square, and a soft round dot for particles.
    CachedTexture White();
    CachedTexture Dot();

    // Registers art given at run time (a downloaded PNG, JPEG or SVG) under `name`, which then works
    // wherever a sprite path does and wins over a file of that name; it stays until removed. False with
    // `error` set when the bytes do not decode (nothing is registered then).
    bool AddImage(const std::string& name, std::string bytes, std::string& error);
    void RemoveImage(const std::string& name);

    // Marks the end of a frame: counts recency and drops old textures when over budget.
    void EndFrame();
    // Drops every texture and loaded file (renderer reset); added images keep their bytes.
    void Clear();

    // Large SVG rasters are kept in this folder between runs (empty: off); `baked`: see ArtSource.
    void SetRasterCache(const std::string& directory, const std::string& baked = "");
    // Rasters made elsewhere (texts) kept in that folder under `document`, whatever their size and 32-bit
    // format: a surface over the entry's pixels, which `keeper` holds (they are read only), or
    // nullptr on a miss or with the folder off.
    SDL_Surface* CachedRaster(const std::string& document, std::shared_ptr<const void>& keeper) const;
    void KeepRaster(const std::string& document, const SDL_Surface& raster);

    long long rasterisations() const;  // SVG rasterisations and image decodes so far
    // Bumped whenever a name may stand for other pixels than before (an image added or removed, the
    // textures dropped): a frame drawn from the same names and sizes is the same picture while it stays.
    unsigned long long generation() const;
    std::size_t bytes() const;  // texture memory held
    void SetBudget(std::size_t bytes);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Backend
