#pragma once
// The frame loop: input, one engine frame, drawing, and the screenshot after the last frame. It opens the
// start-up scene, which loads the main scene with the home screen.

#include <string>

#include "CommandLine.h"
#include "Replay.h"
#include "platform/core/Input.h"
#include "platform/render/Display.h"

namespace App {

class GameLoop {
  public:
    explicit GameLoop(const Options& options) : options_(options) {}
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Opens the window (or the headless canvas); false with error set. Start opens it when this was not
    // called first (the program calls it early, so that other start-up work can wait for it to finish).
    bool OpenDisplay(std::string& error);
    // Opens the start-up scene (and the display, when still closed); false with error set.
    bool Start(std::string& error);
    // Runs one frame; false once the loop is over (quit, or --frames reached). Headless frames are
    // one fixed 1/60 s step each and never sleep; a window's frame lasts at least one screen refresh.
    bool Frame();
    // 0, or 1 when the screenshot could not be written (the reason is on stderr).
    int exitCode() const { return exitCode_; }
    long long frames() const { return frame_; }
    // Ends the engine's objects and closes the display; Frame may not be called afterwards.
    void Stop();

    // The level options (--level, --scene, --record, --replay); set before Start, or none.
    void SetReplay(Replay* replay) { replay_ = replay; }

    Platform::Input& input() { return input_; }
    Platform::Display& display() { return display_; }

    // The scene the game opens first (assets/scenes/<name>.json).
    static inline const char* const kStartScene = "Startup";

  private:
    Options options_;
    Platform::Input input_;  // first: sets SDL's pointer hints before the display starts video
    Platform::Display display_;
    Replay* replay_ = nullptr;
    bool started_ = false;
    bool running_ = false;
    int exitCode_ = 0;
    long long frame_ = 0;
    int framesAfterReplay_ = 0;          // frames run since the replay finished
    double last_ = 0.0;                  // seconds on the steady clock at the previous frame
    double refreshPeriod_ = 1.0 / 60.0;  // seconds between the screen's refreshes: the shortest frame
};

}  // namespace App
