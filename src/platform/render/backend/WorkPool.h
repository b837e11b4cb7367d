#pragma once
// A few worker threads for short, independent jobs of the frame thread (rasterising art): the caller hands
// over a batch, works on it too and returns when every job has run.

#include <functional>
#include <vector>

namespace Platform::Backend {

// Runs every job once, spread over the pool and the calling thread; returns when all are done. Jobs must
// not throw and must not call RunJobs themselves. A single job runs on the caller.
void RunJobs(std::vector<std::function<void()>>& jobs);
// Threads that work on a batch, the caller included.
int JobThreads();

}  // namespace Platform::Backend
