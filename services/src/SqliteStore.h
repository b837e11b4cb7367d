#pragma once
// Records in SQLite (WAL, synchronous=FULL). Writers from many request threads share commits: one writer
// thread takes everything waiting, writes it in one transaction and syncs once, then answers them all.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"
#include "Validator.h"

struct sqlite3;

namespace Services {

class SqliteStore : public Store {
  public:
    SqliteStore();
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens (creating) the database file and starts the writer. False with `error` when it cannot.
    bool Open(const std::string& path, std::string& error);
    void Close();

    // Blocks until the records are committed and synced; false when the write failed (nothing of them is
    // kept then). Any thread.
    bool Append(std::vector<Record> records) override;
    bool UpsertUser(const Record& user) override;
    bool AppendEvent(const std::string& name, const std::string& paramsJson,
                     const std::string& player) override;
    Summary Summarise() override;
    std::int64_t StoredRecords() override { return CountRecords(); }
    // A value kept in the file: the stored one, else `value` is stored and returned.
    std::string Meta(const std::string& key, const std::string& value);

    // Reading (a connection of its own; any thread).
    std::int64_t CountRecords();
    std::int64_t CountUsers();
    // Up to `limit` records with id above `afterId`, oldest first: (id, record).
    std::vector<std::pair<std::int64_t, Record>> ReadAfter(std::int64_t afterId, int limit);
    // Removes records up to and including `id` (the spool after a delivered batch).
    bool DeleteThrough(std::int64_t id);
    std::int64_t CountEvents(const std::string& name);

    std::map<std::string, std::int64_t> EventCounts();

    // Batches written and records in them since Open (the shared-commit figure).
    std::int64_t batches() const { return batches_; }
    std::int64_t committed() const { return committed_; }

  private:
    struct Job {
        enum class What { Records, User, Event, Delete } what = What::Records;
        std::int64_t id = 0;  // Delete: through this record id
        std::vector<Record> records;
        std::string a, b, c;
    };
    // The outcome of one commit, shared by every job in it: its waiters sleep on one word and the writer
    // wakes them all with one call (a wake per job made the writer the bottleneck under load).
    struct Ticket {
        std::atomic<int> state{0};  // 0 pending, 1 committed, 2 failed
        bool Wait();
        void Set(bool ok);
    };
    struct Statements;
    bool Submit(Job job);
    void WriterLoop();
    bool WriteBatch(std::vector<Job>& batch);

    sqlite3* write_ = nullptr;
    sqlite3* read_ = nullptr;
    std::mutex readMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> queue_;
    std::shared_ptr<Ticket> ticket_;  // the commit that the jobs in queue_ will share
    std::unique_ptr<Statements> statements_;
    bool stopping_ = false;
    std::thread writer_;
    std::atomic<std::int64_t> batches_{0}, committed_{0};
};

}  // namespace Services
