#pragma once
// The SDL renderer the draw pass and the texture cache draw with; only platform .cpp files include this
// header.

#include <SDL.h>

#include <functional>

namespace Platform::Backend {

class TextureCache;

// The renderer that Renderer2D::DrawFrame draws into, or nullptr (nothing is drawn). The app sets the
// display's renderer once it is open; tests set a software renderer on a surface. Changing it drops
// every cached texture (they belong to the old renderer): set nullptr before destroying a renderer
// (Display::Close does).
SDL_Renderer* CurrentRenderer();
void SetCurrentRenderer(SDL_Renderer* renderer);

// Called while the old renderer still exists, each time the current renderer changes, so textures made
// outside the cache (UI texts) can be freed with it. Listeners stay for the life of the process.
void AddRendererChangeListener(std::function<void()> listener);

// The sprite textures of the current renderer (shared with the UI pass).
TextureCache& Textures();

}  // namespace Platform::Backend
