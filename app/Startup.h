#pragma once
// The game's start-up as one table read top to bottom: what each task does, on which thread it runs and
// which earlier tasks it waits for. Work on other threads overlaps the tasks below the one that starts it.

#include <functional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameLoop.h"
#include "Replay.h"

namespace App {

// What the tasks share: the program's options, and the folder the first task finds.
struct StartupContext {
    const Options& options;
    Replay& replay;
    GameLoop& loop;
    std::string dataDir;  // with a trailing '/', once "data folder" has run
};

struct StartupTask {
    const char* name;
    // Where the work happens: "frame" (the calling thread, the one that later runs the frames), or the
    // thread the task starts on the frame thread and that works on while the tasks below it run.
    const char* thread;
    std::vector<const char*> waitsFor;  // names of tasks above it whose work must be done first
    // Does it (or starts it); false with a one-line `error` ends the start: the program exits with 1.
    std::function<bool(StartupContext&, std::string& error)> run;
};

// The table, in the order it runs.
const std::vector<StartupTask>& StartupTasks();

// Runs every task in order; false with `error` at the first that fails (the ones below it do not run).
bool RunStartup(StartupContext& context, std::string& error);

}  // namespace App
