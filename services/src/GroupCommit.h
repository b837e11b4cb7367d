#pragma once
// Many callers share one writer's rounds: each Submit queues a job and sleeps; the writer takes every job
// waiting, handles them in one round (one transaction, one sync) and wakes all of that round's callers at
// once with the round's outcome.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Services {

// The outcome of one round, shared by all its callers: they sleep on one futex word and the writer wakes
// them with one call. (A wake per caller let the woken threads preempt the writer mid-round, and
// std::atomic::wait spins with sched_yield, which costs much with hundreds of request threads.)
class RoundTicket {
  public:
    bool Wait();
    void Set(bool ok);

  private:
    std::atomic<int> state_{0};  // 0 pending, 1 done, 2 failed
};

// Names the calling thread (seen in profilers and /proc).
void NameThread(const char* name);

template <class Job>
class GroupCommit {
  public:
    // Handles one round's jobs, oldest first; true when all of them are durable.
    using Round = std::function<bool(std::vector<Job>&)>;
    // The same, answering the round's callers through `ticket` itself, possibly later and from another
    // thread (the next round may start meanwhile).
    using HandOver = std::function<void(std::vector<Job>&, std::shared_ptr<RoundTicket> ticket)>;

    GroupCommit() = default;
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;
    ~GroupCommit() { Stop(); }

    void Start(Round round, std::string threadName) {
        Start(HandOver([round = std::move(round)](std::vector<Job>& batch, std::shared_ptr<RoundTicket> t) {
                  t->Set(round(batch));
              }),
              std::move(threadName));
    }

    void Start(HandOver round, std::string threadName) {
        round_ = std::move(round);
        ticket_ = std::make_shared<RoundTicket>();
        stopping_ = false;
        thread_ = std::thread([this, name = std::move(threadName)] {
            NameThread(name.c_str());
            Loop();
        });
    }

    // Handles what is queued, then stops; later Submits fail.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Blocks until the job's round is done; its outcome (false when stopped).
    bool Submit(Job job) {
        std::shared_ptr<RoundTicket> ticket;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return false;
            queue_.push_back(std::move(job));
            ticket = ticket_;
        }
        wake_.notify_one();
        return ticket->Wait();
    }

  private:
    void Loop() {
        std::vector<Job> batch;
        for (;;) {
            std::shared_ptr<RoundTicket> ticket;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping with nothing left
                // Everything waiting goes into one round: at most one job per blocked caller, so the
                // callers bound its size.
                batch.swap(queue_);
                ticket = std::move(ticket_);
                ticket_ = std::make_shared<RoundTicket>();
            }
            round_(batch, std::move(ticket));
            batch.clear();
        }
    }

    HandOver round_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> queue_;
    std::shared_ptr<RoundTicket> ticket_;  // the round that the jobs in queue_ will share
    bool stopping_ = true;
    std::thread thread_;
};

}  // namespace Services
