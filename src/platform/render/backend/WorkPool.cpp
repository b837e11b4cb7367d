#include "platform/render/backend/WorkPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Cores.h"

namespace Platform::Backend {
namespace {

constexpr unsigned kMostWorkers = 7;

// One batch at a time. A worker joins a batch only while it is the current one and the caller waits for every
// worker that joined to leave it, so no worker ever holds a finished batch.
struct Batch {
    std::vector<std::function<void()>>* jobs;
    std::atomic<size_t> next{0};
    size_t finished = 0;  // under the pool's mutex
    int users = 0;        // workers inside the batch, under the pool's mutex

    explicit Batch(std::vector<std::function<void()>>* list) : jobs(list) {}

    // Runs jobs until none is left; returns how many this thread ran.
    size_t Drain() {
        size_t ran = 0;
        for (size_t i = next.fetch_add(1); i < jobs->size(); i = next.fetch_add(1)) {
            (*jobs)[i]();
            ++ran;
        }
        return ran;
    }
};

struct Pool {
    std::mutex mutex;
    std::condition_variable wake, done;
    Batch* current = nullptr;
    unsigned long long serial = 0;  // counts batches, so that a worker joins each at most once
    unsigned workers = 0;

    Pool() {
        // The caller works on each batch too: one worker fewer than the cores the process may use.
        const auto cores = static_cast<unsigned>(UsableCores());
        workers = std::min(kMostWorkers, cores > 1 ? cores - 1 : 0u);
        // Detached and never stopped: the pool lives as long as the process; idle threads cost nothing.
        for (unsigned i = 0; i < workers; ++i) std::thread([this] { Work(); }).detach();
    }

    void Work() {
        unsigned long long seen = 0;
        while (true) {
            Batch* batch;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return current != nullptr && serial != seen; });
                seen = serial;
                batch = current;
                ++batch->users;
            }
            const size_t ran = batch->Drain();
            std::lock_guard lock(mutex);
            batch->finished += ran;
            --batch->users;
            done.notify_all();
        }
    }

    void Run(std::vector<std::function<void()>>& list) {
        Batch batch(&list);
        {
            std::lock_guard lock(mutex);
            current = &batch;
            ++serial;
        }
        wake.notify_all();
        const size_t ran = batch.Drain();
        std::unique_lock lock(mutex);
        batch.finished += ran;
        done.wait(lock, [&] { return batch.finished == list.size() && batch.users == 0; });
        current = nullptr;
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed (see the detached threads)
    return *pool;
}

std::mutex& BatchMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void RunJobs(std::vector<std::function<void()>>& jobs) {
    if (jobs.empty()) return;
    if (jobs.size() == 1) {
        jobs.front()();
        return;
    }
    std::lock_guard one(BatchMutex());
    ThePool().Run(jobs);
}

int JobThreads() {
    return static_cast<int>(ThePool().workers) + 1;
}

}  // namespace Platform::Backend
