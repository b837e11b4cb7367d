#pragma once
// The device screen's size in pixels and its density; the display sets them when the window opens or resizes.

namespace Platform {

struct Screen {
    // Drawable pixels (the renderer's output size, not the window size); the portrait layout until a display
    // reports, so headless runs and tests see a 1080 x 1920 phone.
    static inline int width = 1080;
    static inline int height = 1920;
    // Dots per inch of the display; 0 when unknown.
    static inline float dpi = 0.0f;
};

}  // namespace Platform
