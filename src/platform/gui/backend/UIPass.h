#pragma once
// The user-interface draw pass: every overlay canvas over the world, through SDL_RenderGeometry.

namespace Platform::Backend {

// Adds the pass to Renderer2D (at its UI order) and the image size lookup, once; canvases call it when
// they wake.
void EnsureUiPass();

// Counts of the last UI pass.
struct UiPassStats {
    int canvases = 0;
    int graphicsDrawn = 0;   // graphics that had triangles to draw
    int graphicsHidden = 0;  // graphics under an opaque full-screen one, not drawn
};
const UiPassStats& LastUiPass();

}  // namespace Platform::Backend
