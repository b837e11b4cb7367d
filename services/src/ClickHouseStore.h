#pragma once
// Records for ClickHouse: acknowledged once they are in a durable SQLite spool; a thread sends the spool in
// batches (INSERT ... FORMAT JSONEachRow over the HTTP interface), flushed by size and at least every second,
// and a record leaves the spool only after ClickHouse has taken its batch. Rows carry a unique id, and the
// table keeps one row per id, so a batch sent again after a crash is not counted twice.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SqliteStore.h"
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
    ClickHouseStore(ClickHouseAddress address, std::string spoolPath);
    ~ClickHouseStore() override;

    // Opens the spool and starts the sender; the table is made when ClickHouse first answers.
    bool Open(std::string& error);
    void Close();

    bool Append(std::vector<Record> records) override;
    bool UpsertUser(const Record& user) override { return spool_.UpsertUser(user); }
    bool AppendEvent(const std::string& name, const std::string& paramsJson,
                     const std::string& player) override {
        return spool_.AppendEvent(name, paramsJson, player);
    }
    Summary Summarise() override;
    std::int64_t StoredRecords() override;

    std::int64_t spooled() { return spool_.CountRecords(); }
    std::int64_t batchesSent() const { return batchesSent_; }

    static constexpr int kBatchRows = 5000;

  private:
    void SenderLoop();
    bool EnsureTable();
    bool SendBatch();
    // A query over HTTP; the answer body in `out`. False when ClickHouse is away or refuses.
    bool Query(const std::string& sql, const std::string& body, std::string* out);

    ClickHouseAddress address_;
    std::string spoolPath_;
    SqliteStore spool_;
    std::string instance_;
    bool tableReady_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<std::int64_t> unsent_{0};
    std::atomic<std::int64_t> batchesSent_{0};
    std::thread sender_;
};

}  // namespace Services
