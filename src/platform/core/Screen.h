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
    // Output pixels per unit of width and height above, when the display draws at another resolution than
    // it lays out (a 540 x 960 window showing the 1080 x 1920 layout: 0.5). Art and text are made at the
    // output's resolution, so that they are drawn pixel for pixel.
    static inline float pixelsPerUnit = 1.0f;
};

}  // namespace Platform
