#pragma once
// Timing helpers shared by the benches that set the game's work beside the bare SDL2 program's start.
// The including target defines LONGARM_BARE_SDL, the bare program's path.

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace BenchTiming {

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The bare SDL2 program from exec to exit, in microseconds; 0 when it cannot be started.
inline double BareStartupMicros() {
    const char* argv[] = {LONGARM_BARE_SDL, "--headless", nullptr};
    auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, LONGARM_BARE_SDL, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return Micros(t0, Clock::now());
}

}  // namespace BenchTiming
