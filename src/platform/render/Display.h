#pragma once
// The game's window and renderer, or a headless software canvas: portrait logical layout, letterboxing,
// screenshots.

#include <memory>
#include <string>

#include "platform/core/Vector.h"

namespace Platform {

namespace Backend {
struct DisplayAccess;
}

struct DisplaySettings {
    bool headless = false;  // no window: SDL's dummy video driver and the software renderer, never GL
    int windowWidth = 540;  // window points (headless: canvas pixels); shrunk to fit the screen
    int windowHeight = 960;
    int logicalWidth = 1080;  // layout units the game draws in, letterboxed into the window
    int logicalHeight = 1920;
    bool fitWindowShape = true;  // the logical height follows the window's aspect (see SyncScreen)
    std::string title = "longarm";
};

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// A rectangle in logical units, origin top-left, y down.
struct Rect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

class Display {
  public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Starts SDL video and events and opens the window and renderer; false with error set on failure.
    bool Open(const DisplaySettings& settings, std::string& error);
    // Closes the window and SDL's video subsystem; safe to call twice.
    void Close();
    bool IsOpen() const;
    bool Headless() const;
    // True when Present waits for the screen's refresh.
    bool VSync() const;
    // Seconds between two refreshes of the window's screen (1/60 when the screen does not say, or headless).
    double RefreshPeriod() const;
    // Name of the SDL render driver in use ("software", "opengl", ...), empty when closed.
    std::string RendererName() const;

    // Pixels the renderer draws (differs from the window size on hi-DPI screens).
    PixelSize OutputSize() const;
    PixelSize LogicalSize() const;
    // Output pixels per logical unit (the letterbox scale).
    float Scale() const;
    // Fits the logical layout to the window's shape and copies it (and the screen's density) into
    // Platform::Screen and every camera's pixel size; Open does it too, the frame loop calls it each frame
    // so a resized window is seen. The layout is 1080 units wide and as tall as the window's aspect asks,
    // between the shapes the game is laid out for (3:4 to 9:21); outside that range the bars show.
    // True when the logical size changed.
    bool SyncScreen();

    // Clears the output: the letterbox bars black, the game's area in `color` unless `areaCovered` (the
    // frame's draw list paints all of it). Everything else is drawn through Renderer2D's draw list.
    void Clear(Color color, bool areaCovered = false);
    void Present();
    // True once after the window's pixels may have been lost or moved (shown, exposed, resized, restored,
    // the renderer's textures reset) and after opening: the next frame must be drawn even when unchanged.
    bool TakeExposed();

    // Writes the frame drawn so far (before Present) as a PNG of OutputSize(); false with error set on
    // failure.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Switches between the window and desktop full screen (no effect headless).
    void ToggleFullscreen();
    bool Fullscreen() const;

  private:
    friend struct Backend::DisplayAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
