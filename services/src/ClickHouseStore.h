#pragma once
// Records, analytics events and users for ClickHouse: acknowledged once they are in a durable spool (an
// append-only file, one sync per round of requests); a thread sends the spool in batches (INSERT ... FORMAT
// JSONEachRow over the HTTP interface), flushed by size and at least every half second, and a row leaves
// the spool only after ClickHouse has taken its batch. Records and events carry a unique id and their
// tables keep one row per id, so a batch sent again after a crash is not counted twice; users keep the
// latest row per player.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Spool.h"
#include "Store.h"

namespace Services {

struct ClickHouseAddress {
    std::string host;
    int port = 8123;
    std::string database;
    // "clickhouse://HOST:PORT/DB"; false with `error` when malformed (the database a plain name).
    static bool Parse(const std::string& text, ClickHouseAddress& out, std::string& error);
};

class ClickHouseStore : public Store {
  public:
    // The spool lives in DATA_DIR/spool; a SQLite spool an earlier version left in DATA_DIR/spool.db is
    // taken over at Open (its unsent rows keep their ids) and then removed.
    ClickHouseStore(ClickHouseAddress address, std::string dataDir);
    ~ClickHouseStore() override;

    // Opens the spool and starts the sender; the tables are made when ClickHouse first answers.
    bool Open(std::string& error);
    void Close();

    bool Append(std::vector<Record> records) override;
    bool UpsertUser(const Record& user) override;
    bool AppendEvent(const std::string& name, const std::string& paramsJson,
                     const std::string& player) override;
    Summary Summarise() override;
    std::int64_t StoredRecords() override;
    // Rows ClickHouse holds in the events and users tables (-1 when it does not answer).
    std::int64_t StoredEvents();
    std::int64_t StoredUsers();

    std::int64_t spooled() const { return spool_.unsent(); }
    std::int64_t batchesSent() const { return batchesSent_; }
    // Sending rounds that failed (ClickHouse away or refusing) since Open.
    std::int64_t failedAttempts() const { return failedAttempts_; }

    static constexpr int kBatchRows = 5000;
    // Spool tables; kOwnUid marks a row that brings its uid (taken over from the SQLite spool).
    enum Table : std::uint8_t { kRecords = 0, kEvents = 1, kUsers = 2, kOwnUid = 0x80 };

  private:
    void SenderLoop();
    bool EnsureTables();
    // One batch from the spool to ClickHouse; `sent` false when the spool had nothing to read.
    bool SendBatch(bool& sent);
    bool TakeOverSqliteSpool(const std::string& path, std::string& error);
    // A query over HTTP; the answer body in `out`. False when ClickHouse is away or refuses.
    bool Query(const std::string& sql, const std::string& body, std::string* out);
    std::int64_t Count(const std::string& sql);

    ClickHouseAddress address_;
    std::string dataDir_;
    Spool spool_;
    std::string instance_;
    bool tablesReady_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<std::int64_t> batchesSent_{0}, failedAttempts_{0};
    std::thread sender_;
};

}  // namespace Services
