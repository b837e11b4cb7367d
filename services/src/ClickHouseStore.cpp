/*
 * Rows are turned into JSON lines on the calling thread, put into a durable spool and sent to
 * ClickHouse over HTTP by one background thread. Open prepares the spool and its instance id,
 * takes over an earlier SQLite spool, and then starts that thread; Close stops the thread before
 * it closes the spool. A batch stays in the spool until its inserts have succeeded, so delivery
 * can repeat, and stable row ids or player ids let the tables collapse the repeats. The counting
 * and summary queries go straight to ClickHouse and do not see rows still in the spool.
 */
#include "ClickHouseStore.h"

#include <fcntl.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

namespace Services {
namespace {

// The database name goes unquoted into SQL text and into the query string, so just ASCII letters,
// digits and underscores pass, 1 to 64 of them.
bool PlainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Wall-clock time, not a steady clock: the value is stored with the rows, and for users it decides
// between rows written in different runs.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// `s` as a JSON string. The texts are valid UTF-8 already (they came through the JSON parser).
void AppendJsonString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass for control characters; as unsigned they are 0x80 or more and are copied through.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The rows as ClickHouse reads them (JSONEachRow), without the uid that the sender puts in front.
std::string RecordRow(const Record& r, std::int64_t receivedMs) {
    std::string row;
    // Room for the escaping of the nested JSON and for the fixed keys, to save regrowth on the
    // request thread.
    row.reserve(r.json.size() * 2 + 200);
    row += "{\"kind\":";
    AppendJsonString(row, r.kind);
    row += ",\"received_ms\":" + std::to_string(receivedMs) +
           ",\"client_time\":" + std::to_string(r.clientTime) + ",\"level\":" + std::to_string(r.level) +
           ",\"duration\":" + std::to_string(r.duration) + ",\"status\":";
    AppendJsonString(row, r.status);
    row += ",\"place\":";
    AppendJsonString(row, r.where);
    row += ",\"type\":";
    AppendJsonString(row, r.type);
    row += ",\"body\":";
    // The whole record goes in as a string holding JSON text, not as a nested object, because the
    // body column is a String.
    AppendJsonString(row, r.json);
    row += '}';
    return row;
}

// The result must begin with '{' directly followed by the first key: WithUid and SendBatch drop
// that one character to put the uid in front.
std::string EventRow(const std::string& name, const std::string& params, const std::string& player,
                     std::int64_t receivedMs) {
    std::string row = "{\"name\":";
    AppendJsonString(row, name);
    row += ",\"params\":";
    AppendJsonString(row, params);
    row += ",\"player\":";
    AppendJsonString(row, player);
    row += ",\"received_ms\":" + std::to_string(receivedMs) + "}";
    return row;
}

// Has no uid: the users table is keyed by player_id, and of several rows for a player the one with
// the highest updated_ms is kept.
std::string UserRow(const std::string& playerId, const std::string& body, std::int64_t updatedMs) {
    std::string row = "{\"player_id\":";
    AppendJsonString(row, playerId);
    row += ",\"body\":";
    AppendJsonString(row, body);
    row += ",\"updated_ms\":" + std::to_string(updatedMs) + "}";
    return row;
}

// A row that brings its own uid.
std::string WithUid(const std::string& uid, const std::string& row) {
    std::string out = "{\"uid\":";
    AppendJsonString(out, uid);
    out += ',';
    // Copies from index 1, past the opening brace: {"name":"x"} with uid a:e7 becomes
    // {"uid":"a:e7","name":"x"}.
    out.append(row, 1, std::string::npos);
    return out;
}

// Each digit uses four bits of one draw, so the 16 digits of an instance id hold 64 bits.
std::string RandomHex(int n) {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) s += hex[rd() & 15];
    return s;
}

// The id that makes this spool's row ids unique, kept in the spool folder (made once, synced).
std::string KeptInstanceId(const std::string& dir) {
    // The id has to survive restarts: SendBatch builds row ids from it, and a batch sent again
    // after a crash is recognised just when the ids come out the same. An empty result means it
    // could not be kept, and Open then fails.
    const std::string path = dir + "/instance";
    std::string id;
    // A file that does not begin with exactly 16 lowercase hex digits counts as absent, and a new
    // id is made.
    if (std::ifstream in(path);
        in >> id && id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string::npos)
        return id;
    id = RandomHex(16);
    // Written beside the final name, synced and then renamed, so that a crash does not leave a
    // half-written id under the name that is read at the next start.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << "\n";
        if (!out.flush()) return "";
    }
    // The stream gives no descriptor to sync, so the file is opened again; fsync acts on the
    // file's data, whichever descriptor wrote it.
    const int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced || ::rename(tmp.c_str(), path.c_str()) != 0) return "";
    // The rename itself becomes durable with the folder's sync. This is best effort: a failure
    // here does not refuse the id.
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return id;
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
    // Both marks must be there, with the first colon before the first slash; HOST/DB:1 is refused.
    if (slash == std::string::npos || colon == std::string::npos || colon > slash) {
        error = "the store address must be clickhouse://HOST:PORT/DB";
        return false;
    }
    out.host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1, slash - colon - 1);
    out.database = rest.substr(slash + 1);
    // At most five digits keep stoi below within range; 70000 gets past this check and is refused
    // by the range test at the end.
    if (out.host.empty() || port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || !PlainName(out.database)) {
        error = "the store address must be clickhouse://HOST:PORT/DB with a plain database name";
        return false;
    }
    out.port = std::stoi(port);
    return out.port > 0 && out.port < 65536;
}

ClickHouseStore::ClickHouseStore(ClickHouseAddress address, std::string dataDir)
    : address_(std::move(address)), dataDir_(std::move(dataDir)) {}

// The sender must be joined before the members go: destroying a std::thread that is still joinable
// ends the program.
ClickHouseStore::~ClickHouseStore() {
    Close();
}

// The order matters: the instance id lies in the spool folder, the takeover needs both the spool
// and the id, and the sender starts last so that nothing is sent while old rows are still being
// moved. A failure after the spool is open closes it again.
bool ClickHouseStore::Open(std::string& error) {
    const std::string dir = dataDir_ + "/spool";
    if (!spool_.Open(dir, error)) return false;
    instance_ = KeptInstanceId(dir);
    if (instance_.empty()) {
        error = "cannot keep the spool's instance id";
        spool_.Close();
        return false;
    }
    const std::string old = dataDir_ + "/spool.db";
    if (std::filesystem::exists(old) && !TakeOverSqliteSpool(old, error)) {
        spool_.Close();
        return false;
    }
    // Cleared so that a closed store can be opened again; no sender is running yet, so no lock is
    // taken.
    stopping_ = false;
    sender_ = std::thread([this] {
        NameThread("clickhouse-send");
        SenderLoop();
    });
    return true;
}

void ClickHouseStore::Close() {
    {
        // Set under the mutex so that the sender cannot test the flag, miss the change and then
        // sleep through the notify. The lock is released before the join because the sender needs
        // it to wake.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined before the spool is closed, since the sender reads from it. Rows not yet sent stay
    // there for the next Open.
    if (sender_.joinable()) sender_.join();
    spool_.Close();
}

// The rows are written out here, on the request threads; the sender only puts an id in front.
bool ClickHouseStore::Append(std::vector<Record> records) {
    // One time for the whole call, so all its records share the same received_ms.
    const std::int64_t now = NowMs();
    std::vector<Spool::Item> items;
    items.reserve(records.size());
    for (const Record& r : records) items.push_back(Spool::MakeItem(kRecords, RecordRow(r, now)));
    const bool ok = spool_.Append(std::move(items));
    // Wakes the sender early once a full batch is waiting. The notify is sent without the mutex;
    // if it is missed, the sender's timed wait still ends within half a second.
    if (ok && spool_.unsent() >= kBatchRows) wake_.notify_one();
    return ok;
}

// Does not wake the sender: the event goes out with the next timed round or with a batch that
// records have filled. True means that the spool took the row, not that ClickHouse has it.
bool ClickHouseStore::AppendEvent(const std::string& name, const std::string& paramsJson,
                                  const std::string& player) {
    std::vector<Spool::Item> items;
    items.push_back(Spool::MakeItem(kEvents, EventRow(name, paramsJson, player, NowMs())));
    return spool_.Append(std::move(items));
}

// Adds a row rather than changing one; the replacing happens in ClickHouse, by player id and
// updated_ms.
bool ClickHouseStore::UpsertUser(const Record& user) {
    std::vector<Spool::Item> items;
    items.push_back(Spool::MakeItem(kUsers, UserRow(user.playerId, user.json, NowMs())));
    return spool_.Append(std::move(items));
}

// Rows of the earlier SQLite spool, all of them, into the file spool (records keep the ids they may
// already have in ClickHouse); the database is removed once they are durable there.
bool ClickHouseStore::TakeOverSqliteSpool(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        error = "the earlier spool spool.db cannot be opened";
        return false;
    }
    std::vector<Spool::Item> items;
    // A table the earlier version never made is skipped; any other failure keeps the database and stops.
    bool readable = true;
    // Runs one statement and passes each row to `row`. Errors do not stop the later statements but
    // are gathered in `readable`, which is checked once before anything is appended.
    auto each = [&](const char* sql, auto row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            if (std::string(sqlite3_errmsg(db)).rfind("no such table", 0) != 0) readable = false;
            return;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        if (rc != SQLITE_DONE) readable = false;
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt* st, int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        // A NULL column becomes an empty string. The length comes from SQLite, so text with a zero
        // byte inside is not cut short.
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, i)) : std::string();
    };
    std::string oldInstance;
    each("SELECT value FROM meta WHERE key='instance'", [&](sqlite3_stmt* st) { oldInstance = text(st, 0); });
    // Without an old id, one is derived from the kept instance id. It is the same if the takeover
    // has to run again, and the suffix keeps it apart from the ids of new rows.
    if (oldInstance.empty()) oldInstance = instance_ + "-old";
    // Records and events were numbered separately, so events get an e in between: row 17 becomes
    // OLD:17 as a record and OLD:e17 as an event.
    auto id = [&](sqlite3_stmt* st, const char* prefix) {
        return oldInstance + ":" + prefix + std::to_string(sqlite3_column_int64(st, 0));
    };
    each(
        "SELECT id,kind,received_ms,client_time,level,duration,status,place,type,body FROM records ORDER BY "
        "id",
        [&](sqlite3_stmt* st) {
            Record r;
            r.kind = text(st, 1);
            r.clientTime = sqlite3_column_int64(st, 3);
            r.level = sqlite3_column_int64(st, 4);
            r.duration = sqlite3_column_int64(st, 5);
            r.status = text(st, 6);
            r.where = text(st, 7);
            r.type = text(st, 8);
            r.json = text(st, 9);
            const std::string row = RecordRow(r, sqlite3_column_int64(st, 2));
            // The flag tells SendBatch that the row already has its id; without it a second uid,
            // built from the new spool's sequence number, would be put in front.
            items.push_back(Spool::MakeItem(kRecords | kOwnUid, WithUid(id(st, ""), row)));
        });
    each("SELECT id,name,params,player,received_ms FROM events ORDER BY id", [&](sqlite3_stmt* st) {
        const std::string row = EventRow(text(st, 1), text(st, 2), text(st, 3), sqlite3_column_int64(st, 4));
        items.push_back(Spool::MakeItem(kEvents | kOwnUid, WithUid(id(st, "e"), row)));
    });
    each("SELECT player_id,body,updated_ms FROM users", [&](sqlite3_stmt* st) {
        items.push_back(
            Spool::MakeItem(kUsers, UserRow(text(st, 0), text(st, 1), sqlite3_column_int64(st, 2))));
    });
    sqlite3_close(db);
    // Checked before the first append, so an old spool that was read only in part adds nothing and
    // stays as it was.
    if (!readable) {
        error = "the earlier spool spool.db cannot be read";
        return false;
    }
    // In rounds of bounded size; a crash before the removal takes the rows over again under the same ids.
    for (size_t from = 0; from < items.size(); from += kBatchRows) {
        // With 12000 rows the rounds hold 5000, 5000 and 2000.
        const size_t to = std::min(items.size(), from + kBatchRows);
        std::vector<Spool::Item> part(std::make_move_iterator(items.begin() + static_cast<long>(from)),
                                      std::make_move_iterator(items.begin() + static_cast<long>(to)));
        if (!spool_.Append(std::move(part))) {
            error = "the earlier spool cannot be taken over";
            return false;
        }
    }
    std::error_code ec;
    // The main file goes last because its presence is what makes Open start the takeover. Errors
    // are ignored: a file left behind is taken over again next time under the same ids.
    for (const char* suffix : {"-wal", "-shm", ""}) std::filesystem::remove(path + suffix, ec);
    return true;
}

// Makes a new client for each call, so the sender and a thread asking for counts share no
// connection. Anything but status 200 is false and leaves `out` untouched.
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

// The chain stops at the first failure and the flag stays false, so the next batch tries again
// from the start; IF NOT EXISTS makes the repeats harmless. The flag is used on the sender thread
// alone and needs no lock.
bool ClickHouseStore::EnsureTables() {
    if (tablesReady_) return true;
    tablesReady_ =
        Query("CREATE DATABASE IF NOT EXISTS " + address_.database, "", nullptr) &&
        Query(
            "CREATE TABLE IF NOT EXISTS records (uid String, kind String, received_ms Int64, "
            "client_time Int64, level Int64, duration Int64, status String, place String, type String, "
            "body String) ENGINE = ReplacingMergeTree() ORDER BY uid",
            "", nullptr) &&
        Query(
            "CREATE TABLE IF NOT EXISTS events (uid String, name String, params String, player String, "
            "received_ms Int64) ENGINE = ReplacingMergeTree() ORDER BY uid",
            "", nullptr) &&
        Query(
            "CREATE TABLE IF NOT EXISTS users (player_id String, body String, updated_ms Int64) "
            "ENGINE = ReplacingMergeTree(updated_ms) ORDER BY player_id",
            "", nullptr);
    return tablesReady_;
}

// True with `sent` false means there was nothing to read; false means the batch stays in the spool
// and will be read again.
bool ClickHouseStore::SendBatch(bool& sent) {
    const std::vector<Spool::Entry> entries = spool_.Read(kBatchRows);
    sent = !entries.empty();
    if (entries.empty()) {
        spool_.Delivered();  // past what could not be read, if anything
        return true;
    }
    std::string bodies[3];
    for (const Spool::Entry& e : entries) {
        // Takes the flag off to get the table: 0x81 is an event with its own uid and gives index
        // 1.
        const int table = e.table & ~kOwnUid;
        if (table > kUsers || e.payload.size() < 2 || e.payload[0] != '{') continue;  // not ours: dropped
        std::string& body = bodies[table];
        if (table == kUsers || (e.table & kOwnUid)) {
            body += e.payload;
        } else {
            // The id comes from the spool's sequence number and not from the time of sending, so a
            // second try gives the row the same uid.
            body += "{\"uid\":\"" + instance_ + ":" + std::to_string(e.seq) + "\",";
            body.append(e.payload, 1, std::string::npos);
        }
        body += '\n';
    }
    static const char* kInserts[3] = {"INSERT INTO records FORMAT JSONEachRow",
                                      "INSERT INTO events FORMAT JSONEachRow",
                                      "INSERT INTO users FORMAT JSONEachRow"};
    if (!EnsureTables()) return false;
    // The three inserts are not one transaction. If events fail after records were taken, the
    // whole batch is sent again and the repeated records collapse by uid.
    for (int t = 0; t < 3; ++t)
        if (!bodies[t].empty() && !Query(kInserts[t], bodies[t], nullptr)) return false;
    // Taken by ClickHouse: only now does the batch leave the spool.
    spool_.Delivered();
    ++batchesSent_;
    return true;
}

// Waits for a full batch, the half-second timeout or the stop flag, then drains the spool until it
// is empty or a batch fails.
void ClickHouseStore::SenderLoop() {
    bool failed = false;
    for (;;) {
        {
            // After a failure the next try waits the whole half second: a full spool must not make every
            // append wake the sender into another attempt while ClickHouse is away.
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(500), [this, failed] {
                return stopping_ || (!failed && spool_.unsent() >= kBatchRows);
            });
            if (stopping_) return;
        }
        failed = false;
        // Everything spooled goes out, batch after batch; an outage keeps it for the next round.
        for (bool sent = true; sent && spool_.unsent() > 0;) {
            if (!SendBatch(sent)) {
                // ClickHouse may come back without its tables, so they are made again before the
                // next insert.
                tablesReady_ = false;
                failed = true;
                ++failedAttempts_;
                break;
            }
            // Looked at between batches, so that Close waits for the batch under way and not for
            // the whole backlog.
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
    }
}

// Expects a single number as the answer: "42\n" gives 42, as stoll stops at the line feed. No
// answer, no number or one out of range gives -1.
std::int64_t ClickHouseStore::Count(const std::string& sql) {
    std::string out;
    if (!Query(sql, "", &out)) return -1;
    try {
        return std::stoll(out);
    } catch (...) {
        return -1;
    }
}

// ReplacingMergeTree drops repeats when it merges parts in the background, so a row sent twice may
// be there twice for a while; counting distinct ids hides that.
std::int64_t ClickHouseStore::StoredRecords() {
    return Count("SELECT uniqExact(uid) FROM records");
}

std::int64_t ClickHouseStore::StoredEvents() {
    return Count("SELECT uniqExact(uid) FROM events");
}

std::int64_t ClickHouseStore::StoredUsers() {
    return Count("SELECT uniqExact(player_id) FROM users");
}

// The queries stand apart: one that fails leaves its part of the summary empty while the others
// are still filled. FINAL applies the replacing at read time, so repeats not yet merged are not
// counted.
Summary ClickHouseStore::Summarise() {
    Summary s;
    s.records = StoredRecords();
    std::string out;
    if (Query("SELECT name, count() FROM events FINAL GROUP BY name FORMAT TabSeparated", "", &out)) {
        std::istringstream in(out);
        std::string name;
        std::int64_t n = 0;
        while (in >> name >> n) s.events[name] = n;
    }
    // Both pass and repass are wins and any other status is a loss; the median duration is taken
    // over the wins alone.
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
            // With exceptions turned off, a malformed line gives a discarded value, which is not
            // an object and is skipped.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("place")) {
                // ClickHouse can write 64-bit integers in JSON as quoted strings or as numbers,
                // depending on its settings, so both are read.
                const auto& c = j["count()"];
                s.adWhere[j["place"].get<std::string>()] =
                    c.is_string() ? std::stoll(c.get<std::string>()) : c.get<std::int64_t>();
            }
        }
    }
    return s;
}

}  // namespace Services
