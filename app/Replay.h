#pragma once
// The level options of the command line: --level N and --scene FILE start that level as soon as the main
// scene is up; --record FILE writes the level's pointer input with its frames; --replay FILE plays such a
// file back with its fixed step and ends the run with the round's result.

#include <string>

#include "CommandLine.h"
#include "level/InputReplay.h"
#include "platform/core/Input.h"

namespace App {

class Replay {
  public:
    // Checks the options and reads the replay file. False with one clear line in `error` (a missing, bad or
    // foreign file, another game version, another level than --level or --scene names, --record without a
    // level): the program then exits with code 2.
    bool Prepare(const Options& options, std::string& error);
    // Whether the run needs fixed steps and a fresh profile that keeps nothing (record and replay).
    bool Deterministic() const { return recording_ || replaying_; }
    double Step() const { return file_.step; }
    // A headless replay needs no picture but the last one, and only when a screenshot is asked for.
    bool SimulatesOnly(bool headless) const { return replaying_ && headless; }
    // The logical area a replay was recorded in (0 x 0 without a replay).
    float AreaWidth() const { return replaying_ ? file_.areaWidth : 0.0f; }
    float AreaHeight() const { return replaying_ ? file_.areaHeight : 0.0f; }

    // Every polled input event passes here before it is routed: true to route it. A recording keeps the
    // level's pointer events; a replay drops the player's pointer (the file's events stand in for it).
    bool Pass(const Platform::InputEvent& event);
    // After the polled events: a replay routes the recorded events of this frame.
    void RouteReplayed();
    // After the engine frame: starts the level once the game is ready, counts the level's frames, notes
    // the result and writes the recording when the round is decided.
    void AfterFrame(float areaWidth, float areaHeight);
    // The replay is over: all its frames ran and the round has settled.
    bool Finished() const { return finished_; }
    // At exit: writes an unfinished recording; a replay prints its result. Returns the exit code (0, or 1
    // when a replay's result differs from the recorded one or a recording cannot be written). A level that
    // could not be played prints its one line and gives 2 in a replay, 1 in a headless or --frames run.
    int Finish();

  private:
    bool LevelPlaying() const;
    void StartLevel();
    // The level asked for cannot be played: a replay, a headless or a --frames run ends with `problem`.
    void Fail(const std::string& problem);
    bool WriteRecording(std::string& error);

    Options options_;
    bool recording_ = false, replaying_ = false;
    bool started_ = false;       // the level was asked for
    int readyFrames_ = 0;        // frames seen with a level flow controller
    long long levelFrame_ = -1;  // frames since the level's first playable frame; -1 before it
    size_t nextEvent_ = 0;
    long long quietFrames_ = 0;
    bool finished_ = false, written_ = false;
    std::string result_;
    std::string failure_;  // why the level asked for cannot be played
    Assets::Larkspan::Script::InputReplay file_;
    Platform::Input replayInput_;
};

}  // namespace App
