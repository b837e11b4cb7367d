#pragma once
// Large SVG rasters kept on disk between runs, so that a start shows its art without rasterising it again.
// An entry is named by a hash of the document and the raster size and carries a checksum of its pixels:
// a damaged, foreign or stale file is a miss, never a picture.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Backend {

// An entry's pixels read from its file into memory of its own (rows of 4 bytes a pixel, pitch width * 4),
// valid while it lives. They are a copy, checked after it was read: a file cut short or rewritten by another
// program later cannot change or take away pixels being drawn.
class RasterView {
  public:
    const void* pixels() const { return rows_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }    // every pixel at full alpha, learnt when it was stored
    Uint32 format() const { return format_; }  // SDL pixel format of the rows
    explicit operator bool() const { return rows_ != nullptr; }

  private:
    friend class RasterCache;
    std::unique_ptr<unsigned char[]> rows_;
    int width_ = 0, height_ = 0;
    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;
    bool opaque_ = false;
};

class RasterCache {
  public:
    // Where entries live (created when needed); empty switches the cache off (the default).
    void SetDirectory(const std::string& directory);
    const std::string& directory() const { return dir_; }

    // Rasters smaller than this are not worth a file (an icon of 24 x 24 is: rasterising it needs the image
    // library loaded, which a start from the cache otherwise never waits for).
    static constexpr long long kSmallestPixels = 16 * 16;

    // The raster of `document` at exactly w x h, read from its file and checked; empty on a miss.
    RasterView Map(const std::string& document, int w, int h) const;
    // The same copied into a new surface, or nullptr on a miss.
    SDL_Surface* Load(const std::string& document, int w, int h) const;
    // Keeps an RGBA32 raster of `document`; failures (disk full, read-only folder) are silent misses later.
    void Store(const std::string& document, const SDL_Surface& raster);

    // Rasters whose size is known only once they are made (texts), of any 32-bit format: found by
    // `document` alone, in the format they were stored in; empty on a miss.
    RasterView MapAnySize(const std::string& document) const;
    void StoreAnySize(const std::string& document, const SDL_Surface& raster);

    // Drops the oldest entries while the folder holds more than `bytes`.
    void Trim(std::uintmax_t bytes) const;

  private:
    std::string PathFor(std::uint64_t key, int w, int h) const;
    // An entry at `path` of w x h (0 x 0: as its header says) and `format` (0: any); empty on a miss.
    RasterView MapEntry(const std::string& path, std::uint64_t key, int w, int h, Uint32 format) const;
    void StoreEntry(const std::string& path, std::uint64_t key,
                    const std::vector<const SDL_Surface*>& bands) const;
    static SDL_Surface* Copy(const RasterView& view);
    std::string dir_;
    mutable bool trimmed_ = false;  // the folder was trimmed this run
};

// FNV-style 64-bit hash over bytes in four lanes; fed in pieces it gives what one call over them gives.
class PixelHasher {
  public:
    explicit PixelHasher(std::uint64_t seed = 0);
    void Add(const void* data, std::size_t size);
    std::uint64_t Finish() const;

  private:
    static constexpr int kLanes = 16;
    void Block(const unsigned char* p);
    std::uint64_t lane_[kLanes];
    unsigned char block_[8 * kLanes];
    std::size_t pending_ = 0;
};
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed = 0);

}  // namespace Platform::Backend
