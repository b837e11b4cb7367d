/*
 * Turns art bytes into RGBA surfaces, looking for a kept raster before paying for a new one. An
 * SVG's asked size is first resolved to the size its cache entry is named by, then looked up in
 * the writable cache and after it in the baked one; a miss is rasterised and offered to the
 * writable cache. Other images skip both caches and are decoded on each call. A batch rasterises
 * on the work pool but touches the cache and the counter afterwards, on the calling thread. The
 * static makers at the end use neither cache and build their pixels directly.
 */
#include "platform/render/backend/ArtSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/backend/ImageApi.h"
#include "platform/render/backend/SvgRaster.h"
#include "platform/render/backend/WorkPool.h"

namespace Platform::Backend {
namespace {

// Starts fully transparent, which the callers rely on where they leave pixels unwritten. RGBA32
// means the bytes R, G, B, A in memory on either endianness, so byte 3 of a pixel is its alpha.
SDL_Surface* NewRgba(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Resamples to exactly w x h (linear), consuming `s`.
SDL_Surface* Resize(SDL_Surface* s, int w, int h) {
    // A surface that already fits is handed back as it is, so the result may be `s` itself;
    // otherwise `s` is freed below, even when the resample fails.
    if (!s || (s->w == w && s->h == h)) return s;
    SDL_Surface* out = NewRgba(w, h);
    if (out && SDL_SoftStretchLinear(s, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(s);
    return out;
}

// The size of the raster cache entry that holds `document` asked at w x h: the size the rasteriser makes of
// it (entries are named by their raster's size); false when the rasteriser would refuse it.
bool EntrySize(const std::string& document, int& w, int& h) {
    // `w` and `h` go in as the asked size and come out as the entry's size. The reason for a
    // refusal is dropped, as callers treat it as a miss.
    std::string why;
    return SvgRasterSize(document, w, h, w, h, why);
}

}  // namespace

bool ArtSource::Read(const std::string& path, std::string& bytes, std::string& why) {
    if (!Assets::IsSafePath(path)) {
        why = "not a plain relative path";
        return false;
    }
    AssetData file = Assets::Read(path);
    if (!file) {
        why = file.error;
        return false;
    }
    // Exactly kMaxFileBytes still passes. The limit also keeps the size within the int that SDL's
    // memory reader takes in Raster.
    if (file.data.empty() || file.data.size() > kMaxFileBytes) {
        why = file.data.empty() ? "empty file" : "file too large";
        return false;
    }
    bytes = std::move(file.data);
    return true;
}

bool ArtSource::NamedSvg(const std::string& path) {
    // Without this, size() - 4 would wrap round for a short path and substr would throw.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".svg";
}

bool ArtSource::LooksLikeSvg(const std::string& bytes) {
    // The whole tag must fit in the prefix: "<svg" starting at byte 4092 is found, at 4093 it is
    // not.
    return bytes.substr(0, 4096).find("<svg") != std::string::npos;
}

void ArtSource::LogRaster(const std::string& name, const SDL_Surface& s, int askedW, int askedH, Uint64 start,
                          const std::string& how) {
    // Multiplied before dividing so that times under a second survive the integer division: 25000
    // ticks at 10 MHz give 2500 us.
    const Uint64 us = (SDL_GetPerformanceCounter() - start) * 1000000 / SDL_GetPerformanceFrequency();
    std::string line = "render: " + name + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
    if (askedW > 0 && askedH > 0)
        line += " asked at " + std::to_string(askedW) + "x" + std::to_string(askedH);
    Log::Debug(line + ", " + how + " " + std::to_string(us) + " us");
}

SDL_Surface* ArtSource::Raster(const std::string& name, const std::string& bytes, bool svg, int w, int h) {
    if (bytes.empty()) return nullptr;
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Surface* s = nullptr;
    // Copies, because EntrySize overwrites them while the rasteriser and the log line still need
    // the size asked.
    int entryW = w, entryH = h;
    if (svg && EntrySize(bytes, entryW, entryH) &&
        ((s = disk_.Load(bytes, entryW, entryH)) || (s = baked_.Load(bytes, entryW, entryH)))) {
        LogRaster(name, *s, w, h, start, "from the cache in");
        return s;
    }
    // Reached only without a cache hit, and counted before the attempt, so failures count too.
    ++rasterisations_;
    if (svg) {
        s = RasteriseSvg(bytes, w, h);
        if (s) disk_.Store(bytes, *s);
    } else {
        // Reads straight from `bytes` without copying, so the string must stay alive until the
        // decode is done.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        s = rw && Image() ? ToRgba(Image()->Load_RW(rw, 1)) : nullptr;
    }
    if (s) LogRaster(name, *s, svg ? w : 0, svg ? h : 0, start, svg ? "rasterised in" : "decoded in");
    return s;
}

SDL_Surface* ArtSource::ExactRaster(const std::string& name, const std::string& bytes, bool svg, int w,
                                    int h) {
    // An image is asked at 0 x 0 because its decoded size is fixed. Resize then corrects either
    // kind: an SVG that comes back at 100 x 100 when 200 x 100 was asked is stretched to fit.
    return Resize(Raster(name, bytes, svg, svg ? w : 0, svg ? h : 0), w, h);
}

RasterView ArtSource::Cached(const std::string& bytes, int w, int h) const {
    // Overwrites this method's own copies of `w` and `h` with the entry's size, the one both
    // lookups need.
    if (!EntrySize(bytes, w, h)) return RasterView{};
    RasterView view = disk_.Map(bytes, w, h);
    if (!view) view = baked_.Map(bytes, w, h);
    return view;
}

void ArtSource::RasteriseAll(std::vector<Wanted>& wanted) {
    std::vector<std::function<void()>> jobs;
    // Each job writes only its own element, so the jobs need no lock. They hold references into
    // `wanted`, which must not be resized while they run. The cache is not consulted here, so an
    // entry already kept is rasterised again.
    for (Wanted& j : wanted) jobs.emplace_back([&j] { j.surface = RasteriseSvg(*j.bytes, j.w, j.h); });
    // One start for the whole batch: each logged time runs from here, not from the start of that
    // raster's own job.
    const Uint64 start = SDL_GetPerformanceCounter();
    RunJobs(jobs);
    const std::string how = "rasterised in a batch of " + std::to_string(jobs.size()) + " jobs, done after";
    for (Wanted& j : wanted) {
        ++rasterisations_;
        if (!j.surface) continue;
        disk_.Store(*j.bytes, *j.surface);
        LogRaster(*j.name, *j.surface, j.w, j.h, start, how);
    }
}

SDL_Surface* ArtSource::CachedAnySize(const std::string& document,
                                      std::shared_ptr<const void>& keeper) const {
    // On the heap so that `keeper` can share the mapping. Only the writable cache is searched, not
    // the baked one.
    auto view = std::make_shared<RasterView>(disk_.MapAnySize(document));
    if (!*view) return nullptr;
    // The surface borrows the mapped pixels and does not free them, so `keeper` must outlive it.
    // The const_cast only satisfies SDL's signature.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(view->pixels()), view->width(), view->height(),
                                           32, view->width() * 4, view->format());
    if (s) keeper = std::move(view);
    return s;
}

void ArtSource::KeepAnySize(const std::string& document, const SDL_Surface& raster) {
    disk_.StoreAnySize(document, raster);
}

SDL_Surface* ArtSource::Strip(SDL_Surface* tile, int width, int height) {
    SDL_Surface* strip = tile ? NewRgba(width, height) : nullptr;
    if (!strip) return nullptr;
    const int tileWidth = tile->w, tileHeight = tile->h;
    // Copies the tile's pixels with their alpha; blending over the transparent strip would darken
    // half-transparent colours. The mode stays set on the caller's tile, which is not freed here.
    SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_NONE);
    // Rows centred: one row's middle sits on the strip's middle.
    int y0 = ((height - tileHeight) / 2) % tileHeight;
    // Moves the first row up to cover the top edge. A height of 100 with tiles of 30 gives 35 % 30
    // = 5, so rows start at -25, 5, 35, 65 and 95, and the one at 35 is centred on 50. A tile
    // taller than the strip already has a negative y0 and stays.
    if (y0 > 0) y0 -= tileHeight;
    for (int y = y0; y < height; y += tileHeight)
        for (int x = 0; x < width; x += tileWidth) {
            // Made anew for each blit because SDL writes the clipped rectangle back into it.
            SDL_Rect at{x, y, tileWidth, tileHeight};
            SDL_BlitSurface(tile, nullptr, strip, &at);
        }
    return strip;
}

// `art` must have 4 bytes a pixel with alpha last; its colours are ignored. Working memory is
// radius + 1 planes of the grown size.
SDL_Surface* ArtSource::Silhouette(const SDL_Surface& art, int radius) {
    const int w = art.w, h = art.h, ow = w + 2 * radius, oh = h + 2 * radius;
    // Alpha of the art, padded by the radius.
    std::vector<std::uint8_t> alpha(static_cast<size_t>(ow) * oh, 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(art.pixels) + static_cast<size_t>(y) * art.pitch;
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y + radius) * ow + x + radius] = row[x * 4 + 3];
    }
    // Disc dilation: rows dilated horizontally by each half-width k (built from k - 1), then each output
    // row takes the maximum over the rows within the radius, each at the half-width of the disc there.
    std::vector<std::vector<std::uint8_t>> wide(static_cast<size_t>(radius) + 1);
    wide[0] = alpha;
    for (int k = 1; k <= radius; ++k) {
        const auto& prev = wide[k - 1];
        auto& cur = wide[k];
        cur.assign(prev.size(), 0);
        for (int y = 0; y < oh; ++y) {
            const std::uint8_t* p = prev.data() + static_cast<size_t>(y) * ow;
            std::uint8_t* c = cur.data() + static_cast<size_t>(y) * ow;
            for (int x = 0; x < ow; ++x) {
                // Only the first step needs the pixel itself. From k = 2 on, the two neighbours'
                // windows in the previous plane together span x - k to x + k, centre included.
                std::uint8_t v = k == 1 ? p[x] : 0;
                if (x > 0) v = std::max(v, p[x - 1]);
                if (x + 1 < ow) v = std::max(v, p[x + 1]);
                c[x] = v;
            }
        }
    }
    SDL_Surface* out = NewRgba(ow, oh);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    for (int dy = -radius; dy <= radius; ++dy) {
        // Half-width of the disc at this row offset: radius 3 gives 3, 2, 2, 0 for dy = 0, 1, 2,
        // 3. The small addition keeps a root that lands just under a whole number from losing a
        // pixel.
        int k =
            static_cast<int>(std::floor(std::sqrt(static_cast<float>(radius * radius - dy * dy)) + 1e-4f));
        const auto& src2 = wide[static_cast<size_t>(k)];
        // The bounds keep the source row y + dy inside the plane for negative and positive dy
        // alike.
        for (int y = std::max(0, -dy); y < oh && y + dy < oh; ++y) {
            const std::uint8_t* in = src2.data() + static_cast<size_t>(y + dy) * ow;
            auto* row = static_cast<std::uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
            for (int x = 0; x < ow; ++x) row[x * 4 + 3] = std::max(row[x * 4 + 3], in[x]);
        }
    }
    // White goes under transparent pixels too, so filtering at the edge does not mix in black.
    for (int y = 0; y < oh; ++y) {
        auto* row = static_cast<std::uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
        for (int x = 0; x < ow; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(out);
    return out;
}

SDL_Surface* ArtSource::Checker() {
    SDL_Surface* s = NewRgba(16, 16);
    if (!s) return nullptr;
    // Indexed in whole pixels below, hence the pitch, which is in bytes, divided by 4.
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    Uint32 dark = SDL_MapRGBA(s->format, 40, 0, 40, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[y * (s->pitch / 4) + x] = (((x / 4) + (y / 4)) % 2 == 0) ? magenta : dark;
    return s;
}

SDL_Surface* ArtSource::WhiteSquare() {
    SDL_Surface* s = NewRgba(4, 4);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return s;
}

SDL_Surface* ArtSource::SoftDot() {
    const int n = 64;
    SDL_Surface* s = NewRgba(n, n);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < n; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1, so the dot is symmetric: x = 0 gives -0.984 and x =
            // 63 gives 0.984.
            float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Solid core, soft rim over the outer quarter.
            float a = std::clamp((1.0f - d) / 0.25f, 0.0f, 1.0f);
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            // Rounded to nearest: at distance 0.875 `a` is 0.5 and the byte 128. Up to 0.75 it is
            // 255, and from 1 outwards, as in the corners, 0.
            row[x * 4 + 3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace Platform::Backend
