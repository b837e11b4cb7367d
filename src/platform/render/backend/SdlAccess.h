#pragma once
// SDL handles behind the render facades; only platform .cpp files include this header.

#include <SDL.h>

namespace Platform {
class Display;
}

namespace Platform::Backend {

struct DisplayAccess {
    // The display's renderer and window, or nullptr while it is closed.
    static SDL_Renderer* Renderer(const Display& display);
    static SDL_Window* Window(const Display& display);
};

// An SDL colour from our 0..1 floats (clamped, rounded).
inline SDL_Color ToSdlColor(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<Uint8>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); };
    return SDL_Color{c(r), c(g), c(b), c(a)};
}

}  // namespace Platform::Backend
