#include "GameLoop.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "level/SwitchScene.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/gui/EventSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer2D.h"
#include "platform/services/RewardedVideoProvider.h"
#include "ui/BackKey.h"

namespace App {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;  // seconds per headless frame
constexpr double kLongestFrame = 0.25;     // a stall (debugger, dragging the window) counts as this much
// The image library (SVG rasterising, PNG decoding) is loaded on a thread after this many frames: the first
// screens are drawn from the raster caches (on a first start, the build's) and never need it, and loading
// it alongside them took 2 to 3 ms of CPU from them on two cores. Art they lack loads it at once.
constexpr long long kImageLibraryFrame = 30;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GameLoop::~GameLoop() {
    Stop();
}

bool GameLoop::OpenDisplay(std::string& error) {
    if (display_.IsOpen()) return true;
    // The start-up scene switches to the main scene: its file is read and checked on a thread while the
    // window opens (the switch's own request, when the start-up scene wakes, finds it under way).
    Platform::SceneManager::Prefetch(Assets::Larkspan::Script::SwitchScene::sceneName);
    Platform::DisplaySettings settings;
    settings.headless = options_.headless;
    if (options_.width > 0 && options_.height > 0) {
        settings.windowWidth = options_.width;
        settings.windowHeight = options_.height;
    } else if (replay_ && replay_->AreaWidth() > 0.0f)  // a replay runs in the shape it was recorded on
        settings.windowHeight = static_cast<int>(std::lround(static_cast<float>(settings.windowWidth) *
                                                             replay_->AreaHeight() / replay_->AreaWidth()));
    if (!display_.Open(settings, error)) return false;
    refreshPeriod_ = display_.RefreshPeriod();
    Platform::PixelSize logical = display_.LogicalSize();
    input_.SetArea(static_cast<float>(logical.width), static_cast<float>(logical.height));
    Platform::EventSystem::Instance().SetInputArea(static_cast<float>(logical.width),
                                                   static_cast<float>(logical.height));
    return true;
}

bool GameLoop::Start(std::string& error) {
    if (!OpenDisplay(error)) return false;
    if (!Platform::SceneManager::LoadScene(kStartScene, Platform::LoadSceneMode::Single)) {
        error = std::string("cannot open the start-up scene scenes/") + kStartScene + ".json (see the log)";
        display_.Close();
        return false;
    }
    // Sound in a window only; the device opens on the first sound played. Headless runs stay silent.
    if (!options_.headless) Platform::Audio::UseDevice();
    // Headless runs are deterministic: every frame is exactly one fixed step.
    Platform::Time::fixedStep = options_.headless ? kFixedStep : 0.0;
    if (replay_ && replay_->Deterministic())
        Platform::Time::fixedStep = replay_->Step();  // record and replay
    started_ = running_ = true;
    last_ = Now();
    return true;
}

bool GameLoop::Frame() {
    if (!running_) return false;
    Platform::Engine& engine = Platform::Engine::Instance();
    Platform::EventSystem& pointer = Platform::EventSystem::Instance();
    input_.Pump();
    Platform::InputEvent event;
    while (input_.Poll(event)) {
        if (replay_ && !replay_->Pass(event)) continue;
        switch (event.type) {
            case Platform::InputEventType::Quit:
                running_ = false;
                break;
            case Platform::InputEventType::ToggleFullscreen:
                display_.ToggleFullscreen();
                break;
            case Platform::InputEventType::Pause:
                engine.SetApplicationPaused(true);
                Platform::Audio::SetPaused(true);
                Platform::Prefs::RetryUnsaved();  // the system may end a game in the background
                break;
            case Platform::InputEventType::Resume:
                engine.SetApplicationPaused(false);
                Platform::Audio::SetPaused(false);
                break;
            case Platform::InputEventType::PointerDown:
                pointer.PointerDown(event.position);
                break;
            case Platform::InputEventType::PointerDrag:
                pointer.PointerMove(event.position);
                break;
            case Platform::InputEventType::PointerUp:
                pointer.PointerUp(event.position);
                break;
            case Platform::InputEventType::Wheel:
                pointer.Scroll(event.position, event.scroll);
                break;
            case Platform::InputEventType::Back:
                // A rewarded video on screen takes the key first (it closes, earning nothing); then the
                // screen on top. It never quits: closing the window does.
                if (!Platform::RewardedVideoProvider::OnBackPressed())
                    Assets::Larkspan::Script::BackKey::Press();
                break;
            case Platform::InputEventType::TextInput:
                pointer.TextTyped(event.text);
                break;
            case Platform::InputEventType::EditKey:
                pointer.KeyPressed(event.key);
                break;
        }
    }
    if (replay_) replay_->RouteReplayed();
    double now = Now();
    double realDelta = now - last_;
    if (realDelta > kLongestFrame) realDelta = kLongestFrame;
    last_ = now;
    if (display_.SyncScreen()) {
        Platform::Renderer2D::Instance().ForgetDrawnFrame();
        Platform::PixelSize logical = display_.LogicalSize();
        input_.SetArea(static_cast<float>(logical.width), static_cast<float>(logical.height));
        pointer.SetInputArea(static_cast<float>(logical.width), static_cast<float>(logical.height));
    }
    engine.Frame(realDelta);  // uses the fixed step headless; game time stands still while paused
    if (replay_) {
        Platform::PixelSize logical = display_.LogicalSize();
        replay_->AfterFrame(static_cast<float>(logical.width), static_cast<float>(logical.height));
        // A finished replay runs 0.75 s more of game time, so that what its end sets off (the level record
        // sent half a second after a win) happens before the program quits; the result is already fixed.
        if (replay_->Finished() && ++framesAfterReplay_ > 45) running_ = false;
    }

    // A headless replay is simulation only: it draws just the frame a screenshot is asked of. A frame that
    // would show what the screen shows already is neither drawn nor presented: a still screen costs nothing.
    const bool last = !running_ || (options_.frames > 0 && frame_ + 1 >= options_.frames);
    const bool screenshot = last && !options_.screenshot.empty();
    bool drawn = false;
    if (!(replay_ && replay_->SimulatesOnly(options_.headless)) || screenshot) {
        Platform::Renderer2D& renderer = Platform::Renderer2D::Instance();
        if (display_.TakeExposed() || screenshot) renderer.ForgetDrawnFrame();
        if (!renderer.FrameUnchanged()) {
            // The letterbox bars, and the game's area unless a full-screen backdrop will paint all of it.
            display_.Clear({0.0f, 0.0f, 0.0f, 1.0f}, renderer.ScreenCovered());
            renderer.DrawFrame();  // each camera clears its view, then world sprites and UI
            drawn = true;
        }
    }
    ++frame_;
    if (frame_ == kImageLibraryFrame) Platform::Renderer2D::Instance().PreloadImageLibrary();
    if (options_.frames > 0 && frame_ >= options_.frames) {
        running_ = false;
        // The start-up bench weighs memory against the art that was on screen.
        Platform::Log::Info(
            "last frame: " + std::to_string(Platform::Renderer2D::Instance().lastFrame().textureBytes) +
            " bytes of sprite textures");
    }
    std::string error;
    if (!running_ && !options_.screenshot.empty() && !display_.SaveScreenshot(options_.screenshot, error)) {
        std::fprintf(stderr, "longarm: %s\n", error.c_str());
        exitCode_ = 1;
    }
    if (drawn) display_.Present();
    if (!running_ && options_.frames > 0) {
        // The start-up benches time the path to this frame (the wall clock, to compare with the moment they
        // started the program), apart from the teardown that follows.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "longarm: frame %lld presented at %lld ns\n", static_cast<long long>(frame_),
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }

    if (!options_.headless && running_) {
        // Never faster than the screen refreshes, whatever Present did: a renderer may report vsync and not
        // wait (software in a window runs at a thousand frames a second), and an unchanged frame presents
        // nothing to wait on. Paused, ten frames a second are enough.
        const double period = input_.Paused() ? 0.1 : refreshPeriod_;
        std::this_thread::sleep_for(std::chrono::duration<double>(now + period - Now()));
    }
    return running_;
}

void GameLoop::Stop() {
    if (!started_) return;
    started_ = running_ = false;
    Platform::EventSystem::Instance().Reset();
    Platform::Engine::Instance().Reset();
    Platform::Audio::Shutdown();  // closes the audio device if a sound opened it
    display_.Close();
}

}  // namespace App
