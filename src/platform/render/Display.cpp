/*
 * Opens one SDL window with its renderer and maps a logical screen onto its output pixels, adding
 * black bars where the shapes differ. Open builds SDL video, window and renderer in that order,
 * and Close takes them down again, also when Open fails halfway. SyncScreen turns the current
 * output size into the logical size and hands it to Screen and the awake cameras, so it has to run
 * again after a resize. A frame goes through Clear, the drawing done elsewhere on the shared
 * renderer, then Present. An event watch raises a flag, which TakeExposed collects, when the
 * window needs drawing again.
 */
#include "platform/render/Display.h"

#include "platform/render/Camera.h"

#include <SDL.h>

#include "platform/render/backend/ImageApi.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/SdlAccess.h"

namespace Platform {

struct Display::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // SyncScreen overwrites the logical size in here when fitWindowShape is set, so it may differ
    // from what Open was given.
    DisplaySettings settings;
    // Records that SDL_InitSubSystem succeeded, so that Close balances it with exactly one
    // SDL_QuitSubSystem.
    bool videoStarted = false;
    bool vsync = false;
    bool fullscreen = false;
    bool software = false;
    float dpi = 0.0f;                 // of the window's screen, 0 when unknown
    // Atomic because SDL may run an event watch on whichever thread adds the event.
    std::atomic<bool> exposed{true};  // set by WatchWindow, taken by TakeExposed
};

namespace {

SDL_Color ToSdl(Color c) {
    return Backend::ToSdlColor(c.r, c.g, c.b, c.a);
}

// Events after which the window's pixels must be drawn again (it keeps the last frame presented otherwise).
int WatchWindow(void* data, SDL_Event* event) {
    bool lost = event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET;
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                lost = true;
                break;
            default:
                break;
        }
    }
    // data is the address of Impl::exposed, so the Impl must outlive the watch. The flag is only
    // ever raised here, never lowered.
    if (lost) static_cast<std::atomic<bool>*>(data)->store(true);
    return 0;
}

// Fits the requested portrait window into 80% of the usable screen height, keeping its shape.
void FitToScreen(int& w, int& h) {
    // With 1000 usable pixels of height, maxH is 800 and a 1080x1920 request becomes 450x800. When
    // the bounds are unknown or the window already fits, the size stays as it is.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    int maxH = usable.h * 8 / 10;
    if (h > maxH && maxH > 0) {
        // The width is scaled first because it needs the old height.
        w = std::max(1, w * maxH / h);
        h = maxH;
    }
}

// SDL's own messages go to our log (stderr and the data folder's file) instead of straight to stderr.
void SdlLogToOurs(void*, int, SDL_LogPriority priority, const char* message) {
    // SDL priorities rise with severity, so critical messages land in Error, and verbose ones fall
    // through to Debug.
    Log::Level level = priority >= SDL_LOG_PRIORITY_ERROR  ? Log::Level::Error
                       : priority >= SDL_LOG_PRIORITY_WARN ? Log::Level::Warn
                       : priority >= SDL_LOG_PRIORITY_INFO ? Log::Level::Info
                                                           : Log::Level::Debug;
    Log::Write(level, std::string("SDL: ") + (message ? message : ""));
}

}  // namespace

SDL_Renderer* Backend::DisplayAccess::Renderer(const Display& d) {
    return d.impl_->renderer;
}
SDL_Window* Backend::DisplayAccess::Window(const Display& d) {
    return d.impl_->window;
}

Display::Display() : impl_(std::make_unique<Impl>()) {}
Display::~Display() {
    Close();
}

bool Display::Open(const DisplaySettings& settings, std::string& error) {
    // Opening twice starts from nothing: the earlier window, renderer and watch are gone before
    // new settings replace the old ones.
    Close();
    Impl& m = *impl_;
    m.settings = settings;
    // Later code divides by these sizes (FitToScreen by the window height, Scale and SyncScreen by
    // the logical size), so zero has to be stopped here.
    if (settings.windowWidth <= 0 || settings.windowHeight <= 0 || settings.logicalWidth <= 0 ||
        settings.logicalHeight <= 0) {
        error = "display: window and logical sizes must be positive";
        return false;
    }
    if (settings.headless) {
        // Headless always means the dummy driver and a software canvas, whatever the environment says;
        // GL on the offscreen driver would cost tens of milliseconds and megabytes for nothing.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // These hints must come before SDL_InitSubSystem and SDL_CreateRenderer, which read them
        // when choosing a driver.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    SDL_LogSetOutputFunction(SdlLogToOurs, nullptr);
    // SDL reads this hint when a texture is created, so it is set before any exists; "1" means
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Queue draw calls until Present or a read-back (naming a render driver would turn batching off).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("display: cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set at once, so that the Close calls on the failure paths below also shut SDL video down.
    m.videoStarted = true;

    int w = settings.windowWidth, h = settings.windowHeight;
    Uint32 flags = 0;
    // A headless window keeps exactly the requested size, whatever screen the machine has.
    if (!settings.headless) {
        FitToScreen(w, h);
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    m.window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m.window) {
        error = std::string("display: cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    if (settings.headless) {
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        SDL_SetWindowMinimumSize(m.window, std::max(1, w / 2), std::max(1, h / 2));
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m.renderer) {
            // The message is built before the second attempt, which could replace the text
            // SDL_GetError returns.
            Log::Warn(std::string("display: no accelerated renderer (") + SDL_GetError() +
                      "), using software");
            m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!m.renderer) {
        error = std::string("display: cannot create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    // SyncScreen passes a logical size to SDL only when it changes it, so the starting one is set
    // here.
    SDL_RenderSetLogicalSize(m.renderer, settings.logicalWidth, settings.logicalHeight);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    // Asking for vsync does not guarantee it, so the flags are read back from the renderer that
    // was really made.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
        m.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        m.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    float ddpi = 0.0f;
    m.dpi = SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 ? ddpi : 0.0f;
    // Needs the renderer and m.dpi, both ready by now.
    SyncScreen();
    // Nothing has been drawn in the new window yet, so the first TakeExposed must report true.
    m.exposed = true;
    SDL_AddEventWatch(WatchWindow, &m.exposed);
    Backend::SetCurrentRenderer(m.renderer);  // Renderer2D draws the frame (sprites, UI) here
    PixelSize out = OutputSize();
    Log::Debug("display: " + RendererName() + " renderer, " + std::to_string(out.width) + "x" +
               std::to_string(out.height) + " pixels" + (m.vsync ? ", vsync" : ""));
    return true;
}

// Can be called at any time, even twice or after a partial Open, since each step checks what
// exists. The settings are kept, so Headless and LogicalSize still answer afterwards.
void Display::Close() {
    Impl& m = *impl_;
    // Cached sprite textures go while their renderer still exists.
    if (m.renderer && Backend::CurrentRenderer() == m.renderer) Backend::SetCurrentRenderer(nullptr);
    // SDL finds the watch by function and data pointer together, so both must match those given in
    // Open. If Open failed before adding it, nothing is removed.
    if (m.videoStarted) SDL_DelEventWatch(WatchWindow, &m.exposed);
    // The renderer belongs to the window and so is destroyed before it.
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window) SDL_DestroyWindow(m.window);
    m.renderer = nullptr;
    m.window = nullptr;
    if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m.videoStarted = false;
    m.vsync = false;
    m.software = false;
    m.fullscreen = false;
    Screen::pixelsPerUnit = 1.0f;
}

bool Display::IsOpen() const {
    return impl_->renderer != nullptr;
}
bool Display::Headless() const {
    return impl_->settings.headless;
}
bool Display::VSync() const {
    return impl_->vsync;
}

// Seconds per frame: a 144 Hz mode gives about 0.0069. SDL reports a rate of 0 when it is unknown,
// and then 60 Hz is assumed.
double Display::RefreshPeriod() const {
    SDL_DisplayMode mode{};
    if (impl_->window && !impl_->settings.headless && SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 &&
        mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

std::string Display::RendererName() const {
    SDL_RendererInfo info;
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

PixelSize Display::OutputSize() const {
    PixelSize s;
    if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &s.width, &s.height);
    return s;
}

PixelSize Display::LogicalSize() const {
    return {impl_->settings.logicalWidth, impl_->settings.logicalHeight};
}

// Returns true only when the logical size was changed by this call; Screen and the cameras are
// refreshed either way, unless the output has no size.
bool Display::SyncScreen() {
    PixelSize out = OutputSize();
    if (out.width <= 0 || out.height <= 0) return false;
    DisplaySettings& s = impl_->settings;
    // Like a phone of the window's shape: the width is fixed, the height follows the aspect.
    constexpr int kWidth = 1080, kShortest = 1440, kTallest = 2520;  // 3:4 and 9:21 at 1080 wide
    // An output of 1170x2532 gives 2337.2, so the logical size is 1080x2337. A square 1000x1000
    // gives 1080, which is raised to 1440 and leaves bars at the sides.
    double tall = static_cast<double>(kWidth) * out.height / out.width;
    int height = std::clamp(static_cast<int>(std::lround(tall)), kShortest, kTallest);
    bool changed = s.logicalWidth != kWidth || s.logicalHeight != height;
    if (changed && s.fitWindowShape) {
        s.logicalWidth = kWidth;
        s.logicalHeight = height;
        SDL_RenderSetLogicalSize(impl_->renderer, s.logicalWidth, s.logicalHeight);
    } else {
        // With fitWindowShape off the differing size was not applied, so it must not be reported
        // as a change.
        changed = false;
    }
    Screen::width = s.logicalWidth;
    Screen::height = s.logicalHeight;
    Screen::dpi = impl_->dpi;
    // The smaller ratio is the one at which the whole logical area fits. For 1000x1000 and
    // 1080x1440 that is 0.694, so the picture is 750 pixels wide.
    Screen::pixelsPerUnit = std::min(static_cast<float>(out.width) / static_cast<float>(s.logicalWidth),
                                     static_cast<float>(out.height) / static_cast<float>(s.logicalHeight));
    // Cameras measure the screen in the same units as the pointer: logical ones.
    for (Camera* camera : Camera::allCameras()) {
        camera->pixelWidth = s.logicalWidth;
        camera->pixelHeight = s.logicalHeight;
    }
    return changed;
}

// Output pixels per logical unit, by the same rule as Screen::pixelsPerUnit but measured afresh; 1
// when there is no output.
float Display::Scale() const {
    PixelSize out = OutputSize();
    const DisplaySettings& s = impl_->settings;
    if (out.width <= 0 || out.height <= 0) return 1.0f;
    return std::min(static_cast<float>(out.width) / static_cast<float>(s.logicalWidth),
                    static_cast<float>(out.height) / static_cast<float>(s.logicalHeight));
}

// areaCovered means the caller will paint the whole logical area, leaving only the bars to clear.
void Display::Clear(Color color, bool areaCovered) {
    SDL_Renderer* r = impl_->renderer;
    if (!r) return;
    SDL_Color c = ToSdl(color);
    PixelSize out = OutputSize();
    float scale = Scale();
    // The half-pixel tolerance absorbs the rounding of the logical height: 2337 units at 1170/1080
    // make 2531.75 of 2532 pixels, which is no bar.
    bool bars = std::fabs(static_cast<float>(impl_->settings.logicalWidth) * scale -
                          static_cast<float>(out.width)) >= 0.5f ||
                std::fabs(static_cast<float>(impl_->settings.logicalHeight) * scale -
                          static_cast<float>(out.height)) >= 0.5f;
    if (areaCovered && !bars) return;  // the frame paints every pixel itself
    // SDL_RenderClear ignores both the logical area and blending, so it serves alone only for an
    // opaque colour without bars.
    if (!bars && c.a == 255) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderClear(r);
        return;
    }
    // The letterbox bars stay black whatever the game's colour.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (areaCovered) return;
    // In logical units; the renderer scales it and shifts it between the bars.
    const SDL_FRect area{0.0f, 0.0f, static_cast<float>(impl_->settings.logicalWidth),
                         static_cast<float>(impl_->settings.logicalHeight)};
    // A translucent colour is blended over the black just laid down, so it comes out darker.
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &area);
}

void Display::Present() {
    if (impl_->renderer) SDL_RenderPresent(impl_->renderer);
}

bool Display::TakeExposed() {
    // Reading and lowering the flag in one step keeps an event that arrives meanwhile from being
    // lost.
    return impl_->exposed.exchange(false);
}

// Call it after drawing and before Present, since SDL leaves the back buffer undefined once it is
// presented.
bool Display::SaveScreenshot(const std::string& path, std::string& error) {
    Impl& m = *impl_;
    if (!m.renderer) {
        error = "screenshot: the display is not open";
        return false;
    }
    if (path.empty()) {
        error = "screenshot: no file name";
        return false;
    }
    // Read the whole output, bars included: lift the logical size for the read, then put it back.
    SDL_RenderSetLogicalSize(m.renderer, 0, 0);
    PixelSize out = OutputSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot && SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                           shot->pitch) == 0;
    // Restored before the result is checked, so a failed read does not leave the logical size
    // lifted.
    SDL_RenderSetLogicalSize(m.renderer, m.settings.logicalWidth, m.settings.logicalHeight);
    if (!ok) {
        error = std::string("screenshot: cannot read the frame: ") + SDL_GetError();
        SDL_FreeSurface(shot);
        return false;
    }
    // Written next to the target and renamed, so a reader never sees half a file.
    std::string temp = path + ".part";
    ok = Backend::Image() && Backend::Image()->SavePNG(shot, temp.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        // ok is still true when only the rename failed, and SDL has no message for that.
        error = "screenshot: cannot write '" + path + "'" + (ok ? "" : std::string(": ") + SDL_GetError());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void Display::ToggleFullscreen() {
    Impl& m = *impl_;
    if (!m.window || m.settings.headless) return;
    // Desktop full screen keeps the monitor's mode and resizes the window, so the new shape
    // reaches the logical size at the next SyncScreen.
    Uint32 mode = m.fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(m.window, mode) == 0) {
        // Flipped only on success, so the flag keeps matching the window after a refused switch.
        m.fullscreen = !m.fullscreen;
    } else {
        Log::Warn(std::string("display: cannot switch full screen: ") + SDL_GetError());
    }
}

bool Display::Fullscreen() const {
    return impl_->fullscreen;
}

}  // namespace Platform
