// The game program: parses the command line and runs the frame loop (window or headless).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "DataDir.h"
#include "TitleScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Display.h"

namespace Game {
const char* Version();
}

namespace {

constexpr double kFixedStep = 1.0 / 60.0;  // seconds per headless frame
constexpr double kLongestFrame = 0.25;     // a stall (debugger, drag of the window) counts as this much

int RunGame(const App::Options& options) {
    Platform::Input input;  // sets SDL's pointer hints before video starts
    Platform::Display display;
    Platform::DisplaySettings settings;
    settings.headless = options.headless;
    std::string error;
    if (!display.Open(settings, error)) {
        std::fprintf(stderr, "longarm: %s\n", error.c_str());
        return 1;
    }
    Platform::PixelSize logical = display.LogicalSize();
    input.SetArea(static_cast<float>(logical.width), static_cast<float>(logical.height));

    App::TitleScreen title;
    if (!title.Load(display, error)) {
        std::fprintf(stderr, "longarm: %s\n", error.c_str());
        return 1;
    }

    // Headless runs are deterministic: every frame is exactly one fixed step, and nothing ever sleeps.
    Platform::Time::fixedStep = options.headless ? kFixedStep : 0.0;
    Platform::Engine& engine = Platform::Engine::Instance();
    int exitCode = 0;
    long long frame = 0;
    bool running = true;
    auto last = std::chrono::steady_clock::now();
    while (running) {
        input.Pump();
        Platform::InputEvent event;
        while (input.Poll(event)) {
            switch (event.type) {
                case Platform::InputEventType::Quit:
                    running = false;
                    break;
                case Platform::InputEventType::ToggleFullscreen:
                    display.ToggleFullscreen();
                    break;
                case Platform::InputEventType::Pause:
                    Platform::Log::Debug("paused");
                    break;
                case Platform::InputEventType::Resume:
                    Platform::Log::Debug("resumed");
                    break;
                default:
                    break;  // the pointer and back go to the game once it has screens
            }
        }
        auto now = std::chrono::steady_clock::now();
        double realDelta = options.headless ? kFixedStep : std::chrono::duration<double>(now - last).count();
        if (realDelta > kLongestFrame) realDelta = kLongestFrame;
        last = now;
        display.SyncScreen();
        engine.Frame(realDelta);  // game time stands still while the application is paused

        title.Draw(display, Platform::Time::time);
        ++frame;
        if (options.frames > 0 && frame >= options.frames) running = false;
        if (!running && !options.screenshot.empty() && !display.SaveScreenshot(options.screenshot, error)) {
            std::fprintf(stderr, "longarm: %s\n", error.c_str());
            exitCode = 1;
        }
        display.Present();

        if (!options.headless && running) {
            // Without vsync (or while paused) wait out the rest of a 60 Hz frame instead of spinning.
            auto frameEnd = now + std::chrono::duration<double>(input.Paused() ? 0.1 : kFixedStep);
            if (!display.VSync() || input.Paused()) std::this_thread::sleep_until(frameEnd);
        }
    }
    engine.Reset();
    title.Unload();
    display.Close();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    App::Options options;
    if (auto code = App::ParseCommandLine(args, options, std::cout, std::cerr)) return *code;
    std::vector<std::string> unavailable = App::UnavailableOptions(options);
    if (!unavailable.empty()) {
        std::fprintf(stderr, "longarm: %s is not available yet\n", unavailable.front().c_str());
        return 2;
    }

    std::string dataDir, error;
    if (!App::PrepareDataDir(options.dataDir, dataDir, error)) {
        std::fprintf(stderr, "longarm: %s\n", error.c_str());
        return 1;
    }
    if (!Platform::Log::OpenFile(dataDir + "longarm.log")) {
        std::fprintf(stderr, "longarm: data folder '%s' is not usable: cannot write longarm.log\n",
                     dataDir.c_str());
        return 1;
    }
    // A folder that passed the checks above but still cannot hold the database gets one log line
    // from the store and an in-memory stand-in: the game still runs.
    Platform::Prefs::OpenDataDir(dataDir);
    Platform::Log::Info(std::string("longarm ") + Game::Version() + (options.headless ? " (headless)" : "") +
                        ", data folder " + dataDir);

    int code = RunGame(options);
    Platform::Prefs::Install(nullptr);  // closes prefs.db
    SDL_Quit();
    return code;
}
