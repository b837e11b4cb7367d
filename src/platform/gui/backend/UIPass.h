#pragma once
// The user-interface draw pass: every overlay canvas over the world, appended to the frame's draw list.

namespace Platform::Backend {

// Adds the pass to Renderer2D (at its UI order) and the image size lookup, once; canvases call it when
// they wake.
void EnsureUiPass();

// Counts of the last UI pass.
struct UiPassStats {
    int canvases = 0;
    int graphicsDrawn = 0;  // graphics that had triangles to draw
};
const UiPassStats& LastUiPass();

}  // namespace Platform::Backend
