// Any bytes as a raster-cache entry on disk: read back by the cache's own reader for a sized raster and for
// one of any size. A damaged, foreign or cut file is a miss, never a crash or a picture of the wrong size.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/backend/RasterCache.h"

namespace {

namespace fs = std::filesystem;
using Platform::Backend::RasterCache;

constexpr int kW = 20, kH = 16;
const std::string kSized = "<svg width=\"20\" height=\"16\"/>";
const std::string kAnySize = "text: fuzz";

struct Fixture {
    RasterCache cache;
    std::string dir, sizedFile, anySizeFile;
};

// Finds the file a Store just made in the folder (the only one not yet known).
std::string NewFile(const std::string& dir, const std::string& known) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().string() != known) return e.path().string();
    return {};
}

Fixture& State() {
    static Fixture f = [] {
        Fixture made;
        std::string pattern = (fs::temp_directory_path() / "longarm-rastercache-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        made.dir = pattern;
        made.cache.SetDirectory(pattern + "/");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) std::abort();
        SDL_FillRect(s, nullptr, 0x80402010u);
        made.cache.Store(kSized, *s);
        made.sizedFile = NewFile(pattern, "");
        made.cache.StoreAnySize(kAnySize, *s);
        made.anySizeFile = NewFile(pattern, made.sizedFile);
        SDL_FreeSurface(s);
        if (made.sizedFile.empty() || made.anySizeFile.empty()) std::abort();
        return made;
    }();
    return f;
}

void Put(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    State();
    // LONGARM_FUZZ_SEEDS=DIR copies the two entries the cache has just written there: the seed corpus.
    if (const char* seeds = std::getenv("LONGARM_FUZZ_SEEDS")) {
        std::error_code ec;
        fs::copy_file(State().sizedFile, fs::path(seeds) / "sized-20x16.entry",
                      fs::copy_options::overwrite_existing, ec);
        fs::copy_file(State().anySizeFile, fs::path(seeds) / "any-size.entry",
                      fs::copy_options::overwrite_existing, ec);
    }
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(State().dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = State();
    Put(f.sizedFile, data, size);
    if (auto view = f.cache.Map(kSized, kW, kH)) {
        if (view.width() != kW || view.height() != kH || !view.pixels()) std::abort();
        const auto* p = static_cast<const unsigned char*>(view.pixels());
        volatile unsigned sum = 0;
        for (int i = 0; i < kW * kH * 4; ++i) sum = sum + p[i];  // every pixel is there to read
    }
    Put(f.anySizeFile, data, size);
    if (auto view = f.cache.MapAnySize(kAnySize)) {
        if (view.width() <= 0 || view.height() <= 0 || !view.pixels()) std::abort();
        const auto* p = static_cast<const unsigned char*>(view.pixels());
        volatile unsigned sum = 0;
        for (long long i = 0; i < 4LL * view.width() * view.height(); ++i) sum = sum + p[i];
    }
    return 0;
}
