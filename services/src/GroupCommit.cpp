/*
 * Sleeps callers on a futex word until their round is answered, and names threads.
 */
#include "GroupCommit.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace Services {

static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the futex calls wait on the atomic's own word");

bool RoundTicket::Wait() {
    // The kernel sleeps only while the word is still 0, so a Set just before the call is not
    // missed.
    while (state_.load(std::memory_order_acquire) == 0)
        ::syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
    return state_.load(std::memory_order_acquire) == 1;
}

void RoundTicket::Set(bool ok) {
    state_.store(ok ? 1 : 2, std::memory_order_release);
    ::syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void NameThread(const char* name) {
    char shortName[16] = {};
    // Linux refuses names over 15 characters, hence the cut.
    for (int i = 0; i < 15 && name[i]; ++i) shortName[i] = name[i];
    pthread_setname_np(pthread_self(), shortName);
}

}  // namespace Services
