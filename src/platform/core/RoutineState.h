#pragma once
// One running routine: its coroutine frames, what it waits for and its host (engine-internal).

#include <coroutine>
#include <functional>
#include <memory>

#include "platform/core/Routine.h"

namespace Platform {

struct RoutineState {
    enum class Wait { None, Frames, GameSeconds, RealSeconds, Condition };

    Routine body;                     // the outermost routine; owns every nested frame through it
    std::coroutine_handle<> current;  // the innermost suspended frame, resumed next
    Component* host = nullptr;
    std::shared_ptr<bool> hostAlive;  // the host's life flag
    Wait wait = Wait::None;
    long long minFrame = 0;  // first frame index (Time::frameCount during a frame) it may resume in
    double until = 0.0;      // game or real time it waits for
    std::function<bool()> condition;
    bool executing = false;  // inside resume(): its frames must not be destroyed now
    bool ended = false;      // finished, failed or stopped

    // Sets a wait that ends `frames` frames from now (at least one).
    void WaitForFrames(int frames);
    // Runs the routine up to its next wait (or its end) and returns; ends it when done.
    void Resume();
    // Ends the routine; its frames are destroyed now, or after it suspends when it is running.
    void End();
    // Host name for log lines.
    const char* HostName() const;
};

}  // namespace Platform
