// The bare SDL2 program the start-up bench compares the game with: the same window and renderer,
// opened the same way, one font loaded, one frame drawn. `--headless` matches the game's headless mode.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

// Exits with 1 when SDL, the window, the renderer or the font cannot be opened, and with 0 once a
// frame has been presented. Only the first argument is compared with `--headless`.
int main(int argc, char** argv) {
    bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
    if (headless) {
        // Override priority beats values from the environment, and the driver hints must be in
        // place before SDL_Init and SDL_CreateRenderer read them.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    // Read when a texture is created, so it must come before the title's texture to give it linear
    // filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = headless ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
    // A failed window leaves the renderer null too, so the one check below covers both calls.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(
                     window, -1,
                     headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    // Drawing below uses 1080x1920 units; on a 540x960 output each unit is half a pixel.
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);

    char* base = SDL_GetBasePath();
    // SDL_GetBasePath may return null; the path is then relative to the working directory.
    std::string font = std::string(base ? base : "") + "../assets/fonts/NotoSans-Game.ttf";
    SDL_free(base);
    if (TTF_Init() != 0) return 1;
    TTF_Font* face = TTF_OpenFont(font.c_str(), 95);
    if (!face) {
        std::fprintf(stderr, "bare_sdl: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(face, "LONGARM", SDL_Color{255, 210, 80, 255});
    // The surface is kept after the upload because its size places the title. If either step fails
    // the texture is null and the frame shows only the background.
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 16, 50, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        // Doubling undoes the 0.5 logical scale: a text 300 pixels wide covers 600 units from x =
        // 240, which is 300 pixels again on a 540-pixel output.
        SDL_Rect dst{(1080 - text->w * 2) / 2, 700, text->w * 2, text->h * 2};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    // Taken after the present returns, so any wait for vsync is included. The wall clock lets
    // another process compare the time with its own.
    timespec now{};  // as the game reports its last frame, for the benches
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "bare_sdl: frame 1 presented at %lld ns\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);

    // The texture goes before its renderer, the renderer before its window, and the font before
    // TTF_Quit.
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(face);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
