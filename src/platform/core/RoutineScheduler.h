#pragma once
// Runs every started routine once per frame after Update; stops them with their host (engine-internal).

#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace Platform {

class RoutineScheduler {
  public:
    static RoutineScheduler& Instance();

    // Runs `r` up to its first wait; an empty handle when the host is not active or `r` is empty.
    RoutineHandle Start(Component& host, Routine r);
    void Stop(Component& host, const RoutineHandle& h);
    void StopAll(Component& host);
    // Resumes every routine whose wait is over, in start order; routines started during it wait for next
    // frame.
    void Tick();
    // Ends every routine (engine reset).
    void Clear();
    size_t runningCount() const;

  private:
    void Compact();
    std::vector<std::shared_ptr<RoutineState>> running_;
};

}  // namespace Platform
