#pragma once
// Pixels a graphic renders itself (a text): a surface, and its texture for the renderer that last drew it.

#include <SDL.h>

namespace Platform {

struct UITexture {
    SDL_Surface* surface = nullptr;    // white on transparent, owned; nullptr: nothing to draw
    SDL_Texture* texture = nullptr;    // made from `surface` by the UI pass, owned
    SDL_Renderer* renderer = nullptr;  // the renderer `texture` belongs to
    bool textureStale = true;          // the surface changed since the texture was made

    UITexture() = default;
    UITexture(const UITexture&) = delete;
    UITexture& operator=(const UITexture&) = delete;
    ~UITexture() { Reset(); }

    void SetSurface(SDL_Surface* s) {
        if (surface) SDL_FreeSurface(surface);
        surface = s;
        textureStale = true;
    }
    void DropTexture() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        renderer = nullptr;
        textureStale = true;
    }
    void Reset() {
        DropTexture();
        SetSurface(nullptr);
    }
};

}  // namespace Platform
