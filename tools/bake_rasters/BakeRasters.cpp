// Rasterises art at build time into raster-cache entries that the game reads instead of rasterising on its
// first start: the same rasteriser and entry format as the game's own cache, so the same pixels.
// Usage: bake_rasters <assets folder> <out folder> <svg path>:<width>x<height>...
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/core/Assets.h"
#include "platform/render/backend/ArtSource.h"
#include "platform/render/backend/RasterCache.h"
#include "platform/render/backend/SvgRaster.h"

using namespace Platform;

namespace {

// "sprites/a.svg:540x960" into its path and size; false when it is not of that form.
bool ParseItem(const std::string& item, std::string& path, int& w, int& h) {
    const size_t colon = item.rfind(':');
    if (colon == std::string::npos) return false;
    path = item.substr(0, colon);
    return std::sscanf(item.c_str() + colon + 1, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 &&
           w <= Backend::kMaxSvgSide && h <= Backend::kMaxSvgSide;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bake_rasters <assets folder> <out folder> <svg path>:<w>x<h>...\n");
        return 2;
    }
    Assets::SetRoot(std::string(argv[1]) + "/");
    Backend::RasterCache out;
    out.SetDirectory(std::string(argv[2]) + "/");
    for (int i = 3; i < argc; ++i) {
        std::string path, bytes, why;
        int w = 0, h = 0;
        if (!ParseItem(argv[i], path, w, h)) {
            std::fprintf(stderr, "bake_rasters: %s is not <svg path>:<w>x<h>\n", argv[i]);
            return 2;
        }
        if (!Backend::ArtSource::Read(path, bytes, why)) {
            std::fprintf(stderr, "bake_rasters: %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
        // The rasteriser keeps the document's aspect: the entry is of the size it gives, as in the game.
        SDL_Surface* s = Backend::RasteriseSvg(bytes, w, h);
        if (!s) {
            std::fprintf(stderr, "bake_rasters: %s does not rasterise: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
        w = s->w;
        h = s->h;
        out.Store(bytes, *s);
        // Read back through the game's own check, so a failed write fails the build.
        const bool stored = static_cast<bool>(out.Map(bytes, w, h));
        SDL_FreeSurface(s);
        if (!stored) {
            std::fprintf(stderr, "bake_rasters: could not keep %s in %s\n", path.c_str(), argv[2]);
            return 1;
        }
    }
    return 0;
}
