#include "platform/render/backend/RasterCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/backend/SvgRaster.h"

namespace Platform::Backend {
namespace {

// A change to Header or to the hash needs another last character here: entries with the old one
// then fail the comparison in MapEntry.
constexpr char kMagic[8] = {'L', 'A', 'R', 'A', 'S', 'T', 'R', '3'};  // 3: the checksum of sixteen lanes
constexpr std::uintmax_t kMostBytes = 96u << 20;  // the folder is trimmed to this once a run

struct Header {
    char magic[8];
    std::uint32_t width, height;
    std::uint64_t document;  // hash of the SVG bytes and the rasteriser's version
    std::uint64_t pixels;    // hash of the pixel rows
    std::uint32_t opaque;    // 1: every pixel at full alpha
    std::uint32_t format;    // SDL pixel format of the rows; 0 (entries from before it was kept): RGBA32
};
// 8 + 4 + 4 + 8 + 8 + 4 + 4 leaves no padding, so the struct can be written and read as raw bytes
// and the rows start at offset 40.
static_assert(sizeof(Header) == 40);

// The seed of an entry's pixel hash: its shape and format, so that a header that lies about them fails the
// check (entries from before the format was kept hashed their pixels alone).
std::uint64_t ShapeSeed(std::uint32_t w, std::uint32_t h, std::uint32_t format) {
    // Width and height go to different bits: a header changed from 32 x 16 to 16 x 32 still fits
    // the file's length, but gives another seed.
    return format == 0
               ? 0
               : (static_cast<std::uint64_t>(w) << 40) ^ (static_cast<std::uint64_t>(h) << 16) ^ format;
}

// The document's identity: its bytes, and the rasteriser that turned them into pixels.
std::uint64_t DocumentKey(const std::string& document) {
    // Taken from the SDL_image headers at compile time, so no library call is needed; 2.8.2 would
    // give 0x020802.
    const std::uint32_t version =
        (SDL_IMAGE_MAJOR_VERSION << 16) | (SDL_IMAGE_MINOR_VERSION << 8) | SDL_IMAGE_PATCHLEVEL;
    return HashBytes(document.data(), document.size(), version);
}

}  // namespace

// Adding the lane number before the multiplication gives each lane its own start, even with seed
// 0.
PixelHasher::PixelHasher(std::uint64_t seed) {
    for (int i = 0; i < kLanes; ++i)
        lane_[i] = 0xcbf29ce484222325ull ^ ((seed + static_cast<std::uint64_t>(i)) * 0x9e3779b97f4a7c15ull);
}

void PixelHasher::Block(const unsigned char* p) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    // Sixteen independent lanes over 128-byte blocks, folded at the end: the multiplications overlap (four
    // lanes were limited by each one's chain, at less than half the speed).
    for (int i = 0; i < kLanes; ++i) {
        std::uint64_t word;
        // Copied with memcpy because `p` may have any alignment.
        std::memcpy(&word, p + 8 * i, 8);
        lane_[i] = (lane_[i] ^ word) * kPrime;
        // A multiplication carries changes only towards the high bits; the shift brings them back
        // down.
        lane_[i] ^= lane_[i] >> 29;
    }
}

// Between calls block_ holds the pending_ bytes that don't fill a block yet, always fewer than
// 128. Adding 100 bytes and then 60 takes 28 of the 60 to complete a block, hashes it and leaves
// 32 pending, just as one call with 160 would.
void PixelHasher::Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (pending_ > 0) {  // finish a block begun by the last call
        const std::size_t take = std::min(size, sizeof block_ - pending_);
        std::memcpy(block_ + pending_, p, take);
        pending_ += take;
        p += take;
        size -= take;
        if (pending_ < sizeof block_) return;
        Block(block_);
        pending_ = 0;
    }
    for (; size >= sizeof block_; size -= sizeof block_, p += sizeof block_) Block(p);
    std::memcpy(block_, p, size);
    pending_ = size;
}

// Folds the lanes in order, then the pending bytes one at a time. It changes no state, so more
// data may be added afterwards.
std::uint64_t PixelHasher::Finish() const {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = lane_[0];
    for (int i = 1; i < kLanes; ++i) h = (h ^ lane_[i]) * kPrime;
    for (std::size_t i = 0; i < pending_; ++i) h = (h ^ block_[i]) * kPrime;
    return h ^ (h >> 32);
}

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    PixelHasher h(seed);
    h.Add(data, size);
    return h.Finish();
}

void RasterCache::SetDirectory(const std::string& directory) {
    dir_ = directory;
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
    // Another folder gets its own trim at the next store.
    trimmed_ = false;
}

std::string RasterCache::PathFor(std::uint64_t key, int w, int h) const {
    char name[64];
    // Key 0xab at 64 x 32 gives "00000000000000ab-64x32.raster"; entries of any size use 0x0 in
    // that place.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(key), w, h);
    return dir_ + name;
}

RasterView RasterCache::Map(const std::string& document, int w, int h) const {
    // StoreEntry refuses the same small sizes, so no file is looked for: 16 x 15 is 240 pixels,
    // below 256. The product is taken in long long so that large sides can't overflow int.
    if (dir_.empty() || w <= 0 || h <= 0 || static_cast<long long>(w) * h < kSmallestPixels) return {};
    const std::uint64_t key = DocumentKey(document);
    return MapEntry(PathFor(key, w, h), key, w, h, SDL_PIXELFORMAT_RGBA32);
}

RasterView RasterCache::MapAnySize(const std::string& document) const {
    if (dir_.empty()) return {};
    const std::uint64_t key = DocumentKey(document);
    return MapEntry(PathFor(key, 0, 0), key, 0, 0, 0);
}

RasterView RasterCache::MapEntry(const std::string& path, std::uint64_t key, int w, int h,
                                 Uint32 format) const {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    Header head{};
    std::unique_ptr<unsigned char[]> rows;
    std::size_t size = 0;
    // The size from the header when it is not known: it must still agree with the file's length. The rows
    // are read, not mapped: a mapped file that another program cuts short faults on the next read of it.
    if (fstat(fd, &st) == 0 && pread(fd, &head, sizeof head, 0) == static_cast<ssize_t>(sizeof head)) {
        if (w == 0 && head.width <= 1u << 15 && head.height <= 1u << 15) {
            w = static_cast<int>(head.width);
            h = static_cast<int>(head.height);
        }
        size = static_cast<std::size_t>(w) * h * 4;
        if (w > 0 && h > 0 && static_cast<std::size_t>(st.st_size) == sizeof(Header) + size) {
            rows.reset(new (std::nothrow) unsigned char[size]);
            std::size_t got = 0;
            while (rows && got < size) {
                const ssize_t n =
                    pread(fd, rows.get() + got, size - got, static_cast<off_t>(sizeof head + got));
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            if (got != size) rows.reset();
        }
    }
    close(fd);
    if (!rows) return {};
    const Uint32 stored = head.format == 0 ? static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32) : head.format;
    if (std::memcmp(head.magic, kMagic, 8) != 0 || head.width != static_cast<std::uint32_t>(w) ||
        head.height != static_cast<std::uint32_t>(h) || head.document != key ||
        (format && stored != format) || SDL_BYTESPERPIXEL(stored) != 4 ||
        HashBytes(rows.get(), size, ShapeSeed(head.width, head.height, head.format)) != head.pixels) {
        Log::Debug("render: a cached raster did not check out; rasterising again");
        return {};
    }
    RasterView view;
    view.rows_ = std::move(rows);
    view.width_ = w;
    view.height_ = h;
    view.format_ = stored;
    view.opaque_ = head.opaque == 1;
    std::error_code ec;  // used: the trim keeps it over entries not used for longer
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    return view;
}

SDL_Surface* RasterCache::Load(const std::string& document, int w, int h) const {
    return Copy(Map(document, w, h));
}

// Copies row by row because the surface's pitch may be larger than w * 4. The caller owns the new
// surface.
SDL_Surface* RasterCache::Copy(const RasterView& view) {
    if (!view) return nullptr;
    const int w = view.width(), h = view.height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, view.format());
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<const char*>(view.pixels()) + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    return s;
}

void RasterCache::Store(const std::string& document, const SDL_Surface& raster) {
    if (dir_.empty() || raster.format->format != SDL_PIXELFORMAT_RGBA32) return;
    const std::uint64_t key = DocumentKey(document);
    StoreEntry(PathFor(key, raster.w, raster.h), key, {&raster});
}

// The name holds no size, so a second raster for the same document replaces the first.
void RasterCache::StoreAnySize(const std::string& document, const SDL_Surface& raster) {
    if (dir_.empty()) return;
    const std::uint64_t key = DocumentKey(document);
    StoreEntry(PathFor(key, 0, 0), key, {&raster});
}

void RasterCache::StoreEntry(const std::string& path, std::uint64_t key,
                             const std::vector<const SDL_Surface*>& bands) const {
    if (dir_.empty() || bands.empty() || !bands.front()) return;
    const int w = bands.front()->w;
    const Uint32 format = bands.front()->format->format;
    int h = 0;
    // All bands are checked before the disk is touched: they must share width and format to form
    // one block of rows.
    for (const SDL_Surface* b : bands) {
        if (!b || b->w != w || b->format->format != format || b->format->BytesPerPixel != 4) return;
        h += b->h;
    }
    if (static_cast<long long>(w) * h < kSmallestPixels) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (!trimmed_) {
        // Set before the trim and done ahead of the write, so entries stored later in the run may
        // take the folder over the limit until the next run.
        trimmed_ = true;
        Trim(kMostBytes);
    }
    // Written aside and renamed into place: a reader sees a whole entry or none.
    const std::string temp = path + "." + std::to_string(getpid()) + ".part";
    // The process id in the name keeps two processes that store the same entry out of each other's
    // file.
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    Header head{};
    std::memcpy(head.magic, kMagic, 8);
    head.width = static_cast<std::uint32_t>(w);
    head.height = static_cast<std::uint32_t>(h);
    head.document = key;
    // Holds until one band turns out not to be opaque.
    head.opaque = 1;
    head.format = format;
    // Rows are hashed without their pitch padding. Since PixelHasher doesn't depend on how its
    // input is split, the result equals the single HashBytes call over the mapped rows in
    // MapEntry.
    PixelHasher hash(ShapeSeed(head.width, head.height, head.format));
    const size_t row = static_cast<size_t>(w) * 4;
    for (const SDL_Surface* b : bands) {
        if (!Opaque(*b)) head.opaque = 0;
        for (int y = 0; y < b->h; ++y)
            hash.Add(static_cast<const unsigned char*>(b->pixels) + static_cast<size_t>(y) * b->pitch, row);
    }
    head.pixels = hash.Finish();
    bool good = std::fwrite(&head, sizeof head, 1, f) == 1;
    for (const SDL_Surface* b : bands)
        for (int y = 0; good && y < b->h; ++y)
            good = std::fwrite(static_cast<const char*>(b->pixels) + static_cast<size_t>(y) * b->pitch, row,
                               1, f) == 1;
    // fclose comes first in the expression so that it runs even after a failed write; it can
    // itself fail while flushing buffered data.
    good = std::fclose(f) == 0 && good;
    // The rename replaces an existing entry; if it or a write failed, the temporary file is
    // removed.
    if (good) std::filesystem::rename(temp, path, ec);
    if (!good || ec) std::filesystem::remove(temp, ec);
}

// Counts finished entries and leftover .part files alike, then deletes by file time until the
// total fits. Errors on single files are skipped, so the folder may stay above the limit.
void RasterCache::Trim(std::uintmax_t bytes) const {
    if (dir_.empty()) return;
    struct Entry {
        std::filesystem::file_time_type time;
        std::uintmax_t size;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (ext != ".raster" && ext != ".part") continue;  // nothing else in the folder is ours to delete
        std::error_code e2;
        const std::uintmax_t size = it->file_size(e2);
        const auto time = it->last_write_time(e2);
        if (e2) continue;
        entries.push_back({time, size, it->path()});
        total += size;
    }
    if (total <= bytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
        if (total <= bytes) break;
        std::error_code e2;
        // Only a file really removed lowers the total: from 100 MiB with a limit of 96, deleting 3
        // and then 2 leaves 95 and stops. The min keeps the unsigned total from wrapping below
        // zero.
        if (std::filesystem::remove(e.path, e2)) total -= std::min(total, e.size);
    }
}

}  // namespace Platform::Backend
