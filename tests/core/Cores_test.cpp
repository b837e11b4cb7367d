// The cores a process may use follow its affinity mask (taskset), not the machine's count.
#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

#include "platform/core/Cores.h"

namespace {

TEST(Cores, FollowTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = CPU_COUNT(&all);
    EXPECT_EQ(Platform::UsableCores(), allowed);
    EXPECT_LE(Platform::UsableCores(), static_cast<int>(std::thread::hardware_concurrency()));
    // Narrowed to the first one or two allowed CPUs, as `taskset -c 0,1` does.
    for (int keep : {1, 2}) {
        if (keep > allowed) continue;
        SCOPED_TRACE(keep);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < keep; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &some);
                ++kept;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(Platform::UsableCores(), keep);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace
