// The bare SDL2 program the start-up and idle benches compare the game with: the same window and renderer,
// opened the same way, one font loaded, frames drawn. Options:
//   --headless          the game's headless mode (dummy video, software renderer)
//   --png FILE          also decodes FILE (a cold start decodes art) and draws it as the backdrop
//   --frames N          draws N frames (default 1), each at most one 60 Hz refresh, as the game paces them
//   --sprites S         copies of the PNG drawn per frame, small, over the backdrop (default 0)
//   --texts T           copies of the text drawn per frame (default 1)
//   --make-png FILE     writes a 512x512 PNG of art-like pixels to FILE and exits
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace {

// Soft gradients with a little noise: compresses about as well as the game's art does.
int MakePng(const char* path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return 1;
    unsigned seed = 12345;
    for (int y = 0; y < 512; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < 512; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 7);
            row[4 * x + 0] = static_cast<Uint8>(x / 2 + noise);
            row[4 * x + 1] = static_cast<Uint8>(y / 2 + noise);
            row[4 * x + 2] = static_cast<Uint8>(((x + y) / 4) ^ noise);
            row[4 * x + 3] = 255;
        }
    }
    const int rc = IMG_SavePNG(s, path) == 0 ? 0 : 1;
    SDL_FreeSurface(s);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    const char* png = nullptr;
    long frames = 1, sprites = 0, texts = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--make-png" && next) {
            return MakePng(next);
        } else if (a == "--png" && next) {
            png = argv[++i];
        } else if (a == "--frames" && next) {
            frames = std::max(1L, std::strtol(argv[++i], nullptr, 10));
        } else if (a == "--sprites" && next) {
            sprites = std::max(0L, std::strtol(argv[++i], nullptr, 10));
        } else if (a == "--texts" && next) {
            texts = std::max(0L, std::strtol(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "bare_sdl: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = headless ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(
                     window, -1,
                     headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);

    char* base = SDL_GetBasePath();
    std::string font = std::string(base ? base : "") + "../assets/fonts/NotoSans-Game.ttf";
    SDL_free(base);
    if (TTF_Init() != 0) return 1;
    TTF_Font* face = TTF_OpenFont(font.c_str(), 95);
    if (!face) {
        std::fprintf(stderr, "bare_sdl: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(face, "LONGARM", SDL_Color{255, 210, 80, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    SDL_Texture* art = nullptr;
    if (png) {
        SDL_Surface* decoded = IMG_Load(png);
        if (!decoded) {
            std::fprintf(stderr, "bare_sdl: %s\n", IMG_GetError());
            return 1;
        }
        art = SDL_CreateTextureFromSurface(renderer, decoded);
        SDL_FreeSurface(decoded);
    }

    for (long f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 20, 16, 50, 255);
        SDL_RenderClear(renderer);
        if (art) SDL_RenderCopy(renderer, art, nullptr, nullptr);
        for (long i = 0; i < sprites && art; ++i) {
            const SDL_Rect dst{static_cast<int>(60 + (i * 137 + f) % 900),
                               static_cast<int>(100 + (i * 271) % 1700), 120, 120};
            SDL_RenderCopy(renderer, art, nullptr, &dst);
        }
        for (long i = 0; i < texts && texture; ++i) {
            SDL_Rect dst{(1080 - text->w) / 2, static_cast<int>(300 + (i * 97) % 1400), text->w, text->h};
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        if (!headless && f + 1 < frames)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / 60.0));
    }
    timespec now{};  // as the game reports its last frame, for the benches
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "bare_sdl: frame %ld presented at %lld ns\n", frames,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);

    if (art) SDL_DestroyTexture(art);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(face);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
