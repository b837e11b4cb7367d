#pragma once
// How many processor cores this process may run on: the size every pool of worker threads is made from.

namespace Platform {

// The CPUs in the process's affinity mask (what `taskset` or a container's cpuset allows), at least 1.
// std::thread::hardware_concurrency() counts the machine's CPUs and ignores the mask.
int UsableCores();

}  // namespace Platform
