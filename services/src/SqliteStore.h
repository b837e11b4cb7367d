#pragma once
// Records in SQLite (WAL, synchronous=FULL). Writers from many request threads share commits: one writer
// thread takes everything waiting, writes it in one transaction and syncs once, then answers them all.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GroupCommit.h"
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
    struct Statements;
    bool Submit(Job job) { return writer_.Submit(std::move(job)); }
    bool WriteBatch(std::vector<Job>& batch);

    sqlite3* write_ = nullptr;
    sqlite3* read_ = nullptr;
    std::mutex readMutex_;
    std::unique_ptr<Statements> statements_;
    GroupCommit<Job> writer_;
    std::atomic<std::int64_t> batches_{0}, committed_{0};
};

}  // namespace Services
