// Draws every SVG sprite of a folder onto one labelled PNG with SDL_image's nanosvg, as the game does.
// Usage: sprite_sheet [--cell N] [--columns N] [--background RRGGBB] [--font FILE] [--tiled a,b,...]
//                     [--dump DIR] [--dump-size N] SPRITE_DIR OUT.png
// Sprites named in --tiled (file names without .svg) are repeated over their cell to show seams.
// --dump also writes every sprite alone at --dump-size pixels, for comparisons with other rasterisers.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The initial values are the defaults for any option left off the command line; ParseArgs enforces
// the ranges of the numeric ones. An empty font means no labels and an empty dumpDir means no
// separate files.
struct Options {
    int cell = 160;
    int columns = 8;
    Uint32 background = 0xd9dbe6;
    std::string font;
    std::set<std::string> tiled;
    std::string dumpDir;
    int dumpSize = 256;
    std::string spriteDir;
    std::string out;
};

// Accepts text only if all of it is a decimal number within low..high, so "12x" and "" are
// refused. strtol clamps overflowing input to the limits of long, which the range test then
// rejects. value is left untouched on failure, so the default survives.
bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that comes last without its value matches none of the branches below and ends
        // in the one that rejects a leading dash.
        bool hasValue = i + 1 < argc;
        if (a == "--cell" && hasValue) {
            if (!ParseInt(argv[++i], 32, 1024, o.cell)) return false;
        } else if (a == "--columns" && hasValue) {
            if (!ParseInt(argv[++i], 1, 64, o.columns)) return false;
        } else if (a == "--dump-size" && hasValue) {
            if (!ParseInt(argv[++i], 8, 4096, o.dumpSize)) return false;
        } else if (a == "--background" && hasValue) {
            char* end = nullptr;
            std::string hex = argv[++i];
            o.background = static_cast<Uint32>(std::strtoul(hex.c_str(), &end, 16));
            // The length test requires all six digits, so a short form such as "fff" is refused
            // although strtoul can read it.
            if (hex.size() != 6 || *end != '\0') return false;
        } else if (a == "--font" && hasValue) {
            o.font = argv[++i];
        } else if (a == "--dump" && hasValue) {
            o.dumpDir = argv[++i];
        } else if (a == "--tiled" && hasValue) {
            std::stringstream list(argv[++i]);
            // Empty names are dropped, so "a,,b" gives just a and b.
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty()) o.tiled.insert(name);
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return false;
    o.spriteDir = positional[0];
    o.out = positional[1];
    return true;
}

// Rasterises the SVG to fit w by h and converts it to RGBA32, so callers deal with one pixel
// format. Returns null if opening, parsing or conversion fails; otherwise the caller must free the
// surface.
SDL_Surface* LoadSvg(const fs::path& path, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    // The loader does not take over the stream, so it is closed here, before the null test, to
    // cover both outcomes.
    SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

// Fills r with 16-pixel squares alternating between rgb and a shade at 15/16 of it, so transparent
// areas of a sprite stand out. The pattern is counted from the corner of r, so each cell starts
// with a light square.
void FillChecker(SDL_Surface* sheet, const SDL_Rect& r, Uint32 rgb) {
    int red = (rgb >> 16) & 0xff, green = (rgb >> 8) & 0xff, blue = rgb & 0xff;
    Uint32 light = SDL_MapRGBA(sheet->format, red, green, blue, 255);
    Uint32 dark = SDL_MapRGBA(sheet->format, red * 15 / 16, green * 15 / 16, blue * 15 / 16, 255);
    const int square = 16;
    for (int y = r.y; y < r.y + r.h; y += square)
        for (int x = r.x; x < r.x + r.w; x += square) {
            // Squares at the right and bottom edges are cut to fit: in a 100-pixel cell the
            // seventh starts at 96 and is 4 wide.
            SDL_Rect q{x, y, std::min(square, r.x + r.w - x), std::min(square, r.y + r.h - y)};
            SDL_FillRect(sheet, &q, ((x - r.x) / square + (y - r.y) / square) % 2 ? dark : light);
        }
}

// Blits `art` centred in `cell`, or repeated over the whole cell from its top-left corner.
void PlaceArt(SDL_Surface* art, SDL_Surface* sheet, const SDL_Rect& cell, bool tiled) {
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
    // Without the clip, the last tile of a row or column would run into the padding and the
    // neighbouring cell.
    SDL_SetClipRect(sheet, &cell);
    if (tiled) {
        for (int y = cell.y; y < cell.y + cell.h; y += art->h)
            for (int x = cell.x; x < cell.x + cell.w; x += art->w) {
                // Built anew for each tile because SDL_BlitSurface overwrites the destination
                // rectangle with the clipped result.
                SDL_Rect at{x, y, art->w, art->h};
                SDL_BlitSurface(art, nullptr, sheet, &at);
            }
    } else {
        SDL_Rect at{cell.x + (cell.w - art->w) / 2, cell.y + (cell.h - art->h) / 2, art->w, art->h};
        SDL_BlitSurface(art, nullptr, sheet, &at);
    }
    SDL_SetClipRect(sheet, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: sprite_sheet [--cell N] [--columns N] [--background RRGGBB] [--font FILE]\n"
                     "                    [--tiled a,b] [--dump DIR] [--dump-size N] SPRITE_DIR OUT.png\n");
        return 2;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads report a missing folder or a failed step through ec instead of
    // throwing. Either one ends the run below, so a partly read folder never yields a sheet.
    for (fs::recursive_directory_iterator it(o.spriteDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".svg") files.push_back(it->path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "sprite_sheet: no SVG files under %s\n", o.spriteDir.c_str());
        return 1;
    }
    // Top-level sprites first, then sub-folders, each alphabetically.
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        // Paths are compared relative to the sprite folder, and their component count is the
        // depth: a.svg has 1 and ui/a.svg has 2. Directory iteration has no fixed order, so this
        // sort is what keeps the layout stable between runs.
        auto ra = a.lexically_relative(o.spriteDir), rb = b.lexically_relative(o.spriteDir);
        auto da = std::distance(ra.begin(), ra.end()), db = std::distance(rb.begin(), rb.end());
        return da != db ? da < db : ra < rb;
    });

    // Flag 0 starts no subsystem such as video, since everything is drawn on surfaces in memory.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "sprite_sheet: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = o.font.empty() ? nullptr : TTF_OpenFont(o.font.c_str(), 13);
    // Without a usable font the label strip has no height and the rows close up.
    const int label = font ? 20 : 0;
    const int pad = 6;
    // Fewer sprites than columns narrow the sheet. files is not empty here, so columns is at least
    // 1 and the divisions by it are valid.
    const int columns = std::min<int>(o.columns, static_cast<int>(files.size()));
    // Rounds up: 10 sprites in 8 columns give (10 + 7) / 8 = 2 rows.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    // Each pitch includes one pad, and the sheet adds a final one, so the border matches the gaps.
    // With the default cell, 8 columns are 8 * 166 + 6 = 1334 pixels wide.
    const int pitchX = o.cell + pad, pitchY = o.cell + label + pad;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * pitchX + pad, rows * pitchY + pad, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0x55, 0x58, 0x70, 255));

    int failures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path& f = files[i];
        std::string name = f.stem().string();
        SDL_Rect cell{pad + static_cast<int>(i % columns) * pitchX,
                      pad + static_cast<int>(i / columns) * pitchY, o.cell, o.cell};
        FillChecker(sheet, cell, o.background);
        // Only the file name is matched, so a listed name also applies to sprites of that name in
        // sub-folders.
        bool tiled = o.tiled.count(name) > 0;
        // Tiles are drawn small (three across a cell) so the repeat shows.
        int side = tiled ? o.cell / 3 : o.cell - 8;
        SDL_Surface* art = LoadSvg(f, side, tiled ? o.cell : side);
        if (!art) {
            std::fprintf(stderr, "sprite_sheet: %s: %s\n", f.string().c_str(), SDL_GetError());
            // A sprite that fails leaves its checkered cell empty and the run goes on, but the
            // exit code will be 1.
            ++failures;
        } else {
            PlaceArt(art, sheet, cell, tiled);
            SDL_FreeSurface(art);
        }
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{255, 255, 255, 255});
            if (t) {
                // A name wider than the cell starts at its left edge, so the clip below cuts off
                // its end rather than both sides.
                SDL_Rect at{cell.x + std::max(0, (o.cell - t->w) / 2), cell.y + o.cell + 2, t->w, t->h};
                SDL_Rect clip{cell.x, cell.y + o.cell, o.cell, label};
                SDL_SetClipRect(sheet, &clip);
                SDL_BlitSurface(t, nullptr, sheet, &at);
                SDL_SetClipRect(sheet, nullptr);
                SDL_FreeSurface(t);
            }
        }
        if (!o.dumpDir.empty()) {
            fs::create_directories(o.dumpDir, ec);
            // Rendered again from the SVG rather than scaled from the sheet's copy, so the dump
            // shows the rasteriser's own output at that size.
            SDL_Surface* alone = LoadSvg(f, o.dumpSize, o.dumpSize);
            if (alone) {
                std::string rel = f.lexically_relative(o.spriteDir).replace_extension(".png").string();
                // Flattens sub-folders into the file name, so ui/ok.svg becomes ui_ok.png and the
                // dump needs a single folder.
                std::replace(rel.begin(), rel.end(), '/', '_');
                IMG_SavePNG(alone, (fs::path(o.dumpDir) / rel).string().c_str());
                SDL_FreeSurface(alone);
            }
        }
    }
    int rc = IMG_SavePNG(sheet, o.out.c_str()) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "sprite_sheet: cannot write %s: %s\n", o.out.c_str(), SDL_GetError());
    std::printf("%zu sprites, %d failed, sheet %dx%d -> %s\n", files.size(), failures, sheet->w, sheet->h,
                o.out.c_str());
    SDL_FreeSurface(sheet);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    // Any failed sprite gives 1 even when the sheet was written, so scripts notice it; 2 is kept
    // for bad arguments.
    return rc || failures ? 1 : 0;
}
