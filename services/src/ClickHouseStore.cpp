#include "ClickHouseStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <sstream>

namespace Services {
namespace {

bool PlainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

std::string RandomHex(int n) {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) s += hex[rd() & 15];
    return s;
}

}  // namespace

bool ClickHouseAddress::Parse(const std::string& text, ClickHouseAddress& out, std::string& error) {
    const std::string prefix = "clickhouse://";
    if (text.rfind(prefix, 0) != 0) {
        error = "the store address must start with clickhouse://";
        return false;
    }
    const std::string rest = text.substr(prefix.size());
    const size_t slash = rest.find('/');
    const size_t colon = rest.find(':');
    if (slash == std::string::npos || colon == std::string::npos || colon > slash) {
        error = "the store address must be clickhouse://HOST:PORT/DB";
        return false;
    }
    out.host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1, slash - colon - 1);
    out.database = rest.substr(slash + 1);
    if (out.host.empty() || port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || !PlainName(out.database)) {
        error = "the store address must be clickhouse://HOST:PORT/DB with a plain database name";
        return false;
    }
    out.port = std::stoi(port);
    return out.port > 0 && out.port < 65536;
}

ClickHouseStore::ClickHouseStore(ClickHouseAddress address, std::string spoolPath)
    : address_(std::move(address)), spoolPath_(std::move(spoolPath)) {}

ClickHouseStore::~ClickHouseStore() {
    Close();
}

bool ClickHouseStore::Open(std::string& error) {
    if (!spool_.Open(spoolPath_, error)) return false;
    instance_ = spool_.Meta("instance", RandomHex(16));
    unsent_ = spool_.CountRecords();
    stopping_ = false;
    sender_ = std::thread([this] { SenderLoop(); });
    return true;
}

void ClickHouseStore::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (sender_.joinable()) sender_.join();
    spool_.Close();
}

bool ClickHouseStore::Append(std::vector<Record> records) {
    const auto n = static_cast<std::int64_t>(records.size());
    if (!spool_.Append(std::move(records))) return false;
    if ((unsent_ += n) >= kBatchRows) wake_.notify_one();
    return true;
}

bool ClickHouseStore::Query(const std::string& sql, const std::string& body, std::string* out) {
    httplib::Client client(address_.host, address_.port);
    client.set_connection_timeout(2, 0);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
    // The database is named in the query string except for making it. A statement without data goes as the
    // body (this server needs a length on every POST); an INSERT names its statement in the query string.
    const bool makesDatabase = sql.rfind("CREATE DATABASE", 0) == 0;
    std::string path = makesDatabase ? std::string("/?") : "/?database=" + address_.database + "&";
    if (!body.empty()) path += "query=" + httplib::detail::encode_query_param(sql);
    auto res = client.Post(path.c_str(), body.empty() ? sql : body, "text/plain");
    if (!res || res->status != 200) return false;
    if (out) *out = res->body;
    return true;
}

bool ClickHouseStore::EnsureTable() {
    if (tableReady_) return true;
    tableReady_ =
        Query("CREATE DATABASE IF NOT EXISTS " + address_.database, "", nullptr) &&
        Query(
            "CREATE TABLE IF NOT EXISTS records (uid String, kind String, received_ms Int64, "
            "client_time Int64, level Int64, duration Int64, status String, place String, type String, "
            "body String) ENGINE = ReplacingMergeTree() ORDER BY uid",
            "", nullptr);
    return tableReady_;
}

bool ClickHouseStore::SendBatch() {
    auto rows = spool_.ReadAfter(0, kBatchRows);
    if (rows.empty()) return true;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    std::string body;
    body.reserve(rows.size() * 300);
    for (const auto& [id, r] : rows) {
        nlohmann::json row = {{"uid", instance_ + ":" + std::to_string(id)},
                              {"kind", r.kind},
                              {"received_ms", now},
                              {"client_time", r.clientTime},
                              {"level", r.level},
                              {"duration", r.duration},
                              {"status", r.status},
                              {"place", r.where},
                              {"type", r.type},
                              {"body", r.json}};
        body += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        body += '\n';
    }
    if (!EnsureTable() || !Query("INSERT INTO records FORMAT JSONEachRow", body, nullptr)) return false;
    // Taken by ClickHouse: only now does the batch leave the spool.
    spool_.DeleteThrough(rows.back().first);
    unsent_ -= static_cast<std::int64_t>(rows.size());
    ++batchesSent_;
    return true;
}

void ClickHouseStore::SenderLoop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(500),
                           [this] { return stopping_ || unsent_ >= kBatchRows; });
            if (stopping_) return;
        }
        // Everything spooled goes out, batch after batch; an outage keeps it for the next round.
        while (unsent_ > 0 || spool_.CountRecords() > 0) {
            if (!SendBatch()) {
                tableReady_ = false;
                break;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
    }
}

std::int64_t ClickHouseStore::StoredRecords() {
    std::string out;
    if (!Query("SELECT uniqExact(uid) FROM records", "", &out)) return -1;
    try {
        return std::stoll(out);
    } catch (...) {
        return -1;
    }
}

Summary ClickHouseStore::Summarise() {
    Summary s;
    s.records = StoredRecords();
    s.events = spool_.EventCounts();
    std::string out;
    if (Query("SELECT level, countIf(status IN ('pass','repass')) AS w, countIf(status NOT IN "
              "('pass','repass')) AS l, "
              "quantileExactIf(0.5)(duration, status IN ('pass','repass')) FROM records FINAL WHERE "
              "kind='cs_level_log' "
              "GROUP BY level ORDER BY level FORMAT TabSeparated",
              "", &out)) {
        std::istringstream in(out);
        LevelRow row;
        while (in >> row.level >> row.wins >> row.losses >> row.medianWinSeconds) s.levels.push_back(row);
    }
    if (Query("SELECT place, count() FROM records FINAL WHERE kind='cs_ad_log' GROUP BY place FORMAT "
              "JSONEachRow",
              "", &out)) {
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("place")) {
                const auto& c = j["count()"];
                s.adWhere[j["place"].get<std::string>()] =
                    c.is_string() ? std::stoll(c.get<std::string>()) : c.get<std::int64_t>();
            }
        }
    }
    return s;
}

}  // namespace Services
