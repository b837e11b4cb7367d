/*
 * Persists records, user bodies and events in one SQLite file through two connections. Append,
 * UpsertUser, AppendEvent and DeleteThrough wrap their arguments in a Job and block in Submit,
 * while WriteBatch turns a whole batch of jobs into one transaction on write_. Queries prepare
 * their statement per call on read_ and hold readMutex_, which also covers the small key-value
 * table that Meta fills. Open has to succeed before data is written or read, and Close stops the
 * writer before releasing what the writer uses.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <chrono>

namespace Services {
namespace {

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The text is copied into `error` before the message buffer, which SQLite allocated, is freed
    // below. On success `error` keeps its old value.
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Wall-clock milliseconds since the epoch. This clock can be set back, so reading order relies on
// the record id and not on this time.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A prepared statement that finalises itself.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves `s` null, which the bool conversion reports; finalising a null
    // statement does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
    void Text(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(s, i, v); }
    // Runs a write statement and resets it for the next use; the bound texts are copied (TRANSIENT)
    // so callers may free them at once.
    bool Step() {
        const bool done = sqlite3_step(s) == SQLITE_DONE;
        // SQLite refuses to bind to a statement that was stepped and not reset. Bound values
        // survive the reset, so WriteBatch binds each parameter again for every row.
        sqlite3_reset(s);
        return done;
    }
    std::string Column(int i) {
        // The text is fetched before its byte count, so that the count refers to the UTF-8 form. A
        // NULL column becomes an empty string.
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, i)) : std::string();
    }
};

// Record ids only grow (AUTOINCREMENT): the ClickHouse spool empties itself, and an id used again would make
// a new record look like one ClickHouse already has.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS records(
  id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, received_ms INTEGER NOT NULL, client_time INTEGER NOT NULL,
  level INTEGER NOT NULL, duration INTEGER NOT NULL, status TEXT NOT NULL, place TEXT NOT NULL,
  type TEXT NOT NULL, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users(player_id TEXT PRIMARY KEY, body TEXT NOT NULL, updated_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, player TEXT NOT NULL,
  received_ms INTEGER NOT NULL);
)";

// NOMUTEX leaves locking to the caller: a connection must not be used by two threads at once. The
// writer thread has write_ to itself once Open is done, and readMutex_ guards read_.
bool OpenConnection(const std::string& path, sqlite3*& db, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the error text and has to be
        // closed; it is null only when SQLite could not allocate it.
        error = db ? sqlite3_errmsg(db) : "cannot open the database";
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    // A statement that meets another connection's lock retries for up to 5 seconds before it fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return true;
}

}  // namespace

// The writer's statements, prepared once.
struct SqliteStore::Statements {
    Statement record, user, event, remove;
    explicit Statements(sqlite3* db)
        : record(db,
                 "INSERT INTO records(kind,received_ms,client_time,level,duration,status,place,type,body) "
                 "VALUES(?,?,?,?,?,?,?,?,?)"),
          user(db,
               "INSERT INTO users(player_id,body,updated_ms) VALUES(?,?,?) "
               "ON CONFLICT(player_id) DO UPDATE SET body=excluded.body, updated_ms=excluded.updated_ms"),
          event(db, "INSERT INTO events(name,params,player,received_ms) VALUES(?,?,?,?)"),
          remove(db, "DELETE FROM records WHERE id<=?") {}
    // Preparing checks the SQL against the real tables. As the schema uses IF NOT EXISTS, a file
    // with older tables of another shape passes that step and is caught here.
    bool ok() const { return record && user && event && remove; }
};

SqliteStore::SqliteStore() = default;

SqliteStore::~SqliteStore() {
    Close();
}

// The order matters: the tables must exist before the statements are prepared, and the statements
// before the writer starts, because WriteBatch dereferences statements_. WAL lets read_ query
// while write_ commits.
bool SqliteStore::Open(const std::string& path, std::string& error) {
    if (!OpenConnection(path, write_, error)) return false;
    // Every commit synced before it is answered: a record acknowledged survives a kill or a power cut.
    if (!Exec(write_, "PRAGMA journal_mode=WAL;", &error) ||
        !Exec(write_, "PRAGMA synchronous=FULL;", &error) || !Exec(write_, kSchema, &error) ||
        !OpenConnection(path, read_, error)) {
        Close();
        return false;
    }
    statements_ = std::make_unique<Statements>(write_);
    if (!statements_->ok()) {
        error = sqlite3_errmsg(write_);
        Close();
        return false;
    }
    writer_.Start([this](std::vector<Job>& batch) { return WriteBatch(batch); }, "store-writer");
    return true;
}

void SqliteStore::Close() {
    // The writer goes first because its batches use statements_ and write_. The statements go
    // before the connections, since sqlite3_close refuses a connection that still has unfinalised
    // statements.
    writer_.Stop();
    statements_.reset();
    if (read_) sqlite3_close(read_);
    if (write_) sqlite3_close(write_);
    read_ = write_ = nullptr;
}

bool SqliteStore::Append(std::vector<Record> records) {
    // A new Job has the kind Records, so only the list needs filling in.
    Job job;
    job.records = std::move(records);
    return Submit(std::move(job));
}

bool SqliteStore::UpsertUser(const Record& user) {
    Job job;
    job.what = Job::What::User;
    job.a = user.playerId;
    job.b = user.json;
    return Submit(std::move(job));
}

bool SqliteStore::AppendEvent(const std::string& name, const std::string& paramsJson,
                              const std::string& player) {
    Job job;
    job.what = Job::What::Event;
    job.a = name;
    job.b = paramsJson;
    job.c = player;
    return Submit(std::move(job));
}

// Runs the jobs in batch order inside one transaction and gives one result for the whole batch: a
// single failing row undoes the other jobs' rows too. Two upserts of one player in a batch leave
// the later body.
bool SqliteStore::WriteBatch(std::vector<Job>& batch) {
    // IMMEDIATE takes the write lock at once, so a lock conflict shows up before any row is
    // written and there is nothing to roll back.
    if (!Exec(write_, "BEGIN IMMEDIATE;")) return false;
    Statements& st = *statements_;
    bool ok = true;
    // One timestamp serves every row of the batch.
    const std::int64_t now = NowMs();
    std::int64_t count = 0;
    for (Job& j : batch) {
        if (!ok) break;
        if (j.what == Job::What::Records) {
            Statement& rec = st.record;
            for (const Record& r : j.records) {
                rec.Text(1, r.kind);
                rec.Int(2, now);
                rec.Int(3, r.clientTime);
                rec.Int(4, r.level);
                rec.Int(5, r.duration);
                rec.Text(6, r.status);
                rec.Text(7, r.where);
                rec.Text(8, r.type);
                rec.Text(9, r.json);
                // After a failure the short circuit keeps the remaining records from being
                // inserted; the outer loop then stops at the next job.
                ok = ok && rec.Step();
                ++count;
            }
        } else if (j.what == Job::What::User) {
            st.user.Text(1, j.a);
            st.user.Text(2, j.b);
            st.user.Int(3, now);
            ok = st.user.Step();
        } else if (j.what == Job::What::Delete) {
            st.remove.Int(1, j.id);
            // A delete that matches no row still ends in SQLITE_DONE and counts as success.
            ok = st.remove.Step();
        } else {
            st.event.Text(1, j.a);
            st.event.Text(2, j.b);
            st.event.Text(3, j.c);
            st.event.Int(4, now);
            ok = st.event.Step();
        }
    }
    if (!ok || !Exec(write_, "COMMIT;")) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then be
        // refused. If SQLite has already rolled back by itself, this call fails harmlessly.
        Exec(write_, "ROLLBACK;");
        return false;
    }
    // Counted only after the commit. A batch of one Append with 3 records and one upsert adds 1 to
    // batches_ and 3 to committed_.
    ++batches_;
    committed_ += count;
    return true;
}

std::int64_t SqliteStore::CountRecords() {
    std::lock_guard<std::mutex> lock(readMutex_);
    // Declared after the lock, so the statement is finalised while the mutex is still held. A
    // result of -1 means the query failed; an empty table gives 0.
    Statement s(read_, "SELECT count(*) FROM records");
    return s && sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int64(s.s, 0) : -1;
}

std::int64_t SqliteStore::CountUsers() {
    std::lock_guard<std::mutex> lock(readMutex_);
    Statement s(read_, "SELECT count(*) FROM users");
    return s && sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int64(s.s, 0) : -1;
}

std::int64_t SqliteStore::CountEvents(const std::string& name) {
    std::lock_guard<std::mutex> lock(readMutex_);
    Statement s(read_, "SELECT count(*) FROM events WHERE name=?");
    if (!s) return -1;
    s.Text(1, name);
    return sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int64(s.s, 0) : -1;
}

// Pages by id, so gaps do no harm: with ids 3, 4 and 7, afterId 3 and limit 2 return 4 and 7, and
// the next call passes 7. The table has no player column, so playerId is not filled in. An empty
// result can also mean that the query did not run.
std::vector<std::pair<std::int64_t, Record>> SqliteStore::ReadAfter(std::int64_t afterId, int limit) {
    std::lock_guard<std::mutex> lock(readMutex_);
    std::vector<std::pair<std::int64_t, Record>> out;
    Statement s(read_,
                "SELECT id,kind,client_time,level,duration,status,place,type,body FROM records WHERE id>? "
                "ORDER BY id LIMIT ?");
    if (!s) return out;
    s.Int(1, afterId);
    s.Int(2, limit);
    while (sqlite3_step(s.s) == SQLITE_ROW) {
        Record r;
        // Result columns count from 0, whereas bound parameters count from 1.
        r.kind = s.Column(1);
        r.clientTime = sqlite3_column_int64(s.s, 2);
        r.level = sqlite3_column_int64(s.s, 3);
        r.duration = sqlite3_column_int64(s.s, 4);
        r.status = s.Column(5);
        r.where = s.Column(6);
        r.type = s.Column(7);
        r.json = s.Column(8);
        out.emplace_back(sqlite3_column_int64(s.s, 0), std::move(r));
    }
    return out;
}

bool SqliteStore::DeleteThrough(std::int64_t id) {
    // In the writer's next transaction: no second connection competes for the write lock.
    Job job;
    job.what = Job::What::Delete;
    job.id = id;
    return Submit(std::move(job));
}

Summary SqliteStore::Summarise() {
    Summary out;
    // Both calls lock readMutex_ themselves, so they must come before the lock below; the mutex is
    // not recursive and would deadlock. The writer may commit between these queries, so the
    // figures can differ by a batch.
    out.records = CountRecords();
    out.events = EventCounts();
    std::lock_guard<std::mutex> lock(readMutex_);
    std::map<std::int64_t, LevelRow> rows;
    std::map<std::int64_t, std::vector<std::int64_t>> durations;
    Statement s(read_, "SELECT level,status,duration FROM records WHERE kind='cs_level_log' ORDER BY level");
    while (s && sqlite3_step(s.s) == SQLITE_ROW) {
        LevelRow& row = rows[sqlite3_column_int64(s.s, 0)];
        row.level = sqlite3_column_int64(s.s, 0);
        const std::string status = s.Column(1);
        if (status == "pass" || status == "repass") {
            ++row.wins;
            durations[row.level].push_back(sqlite3_column_int64(s.s, 2));
        } else {
            // Any status other than the two above counts as a loss.
            ++row.losses;
        }
    }
    for (auto& [level, row] : rows) {
        // Wins of 10, 20, 40 and 50 give (20 + 40) / 2 = 30. A level with losses only gets an
        // empty list here and a median of 0.
        row.medianWinSeconds = Median(durations[level]);
        out.levels.push_back(row);
    }
    Statement ads(read_, "SELECT place,count(*) FROM records WHERE kind='cs_ad_log' GROUP BY place");
    while (ads && sqlite3_step(ads.s) == SQLITE_ROW)
        out.adWhere[ads.Column(0)] = sqlite3_column_int64(ads.s, 1);
    return out;
}

// Writes on read_ rather than through the writer, so it may wait for the write lock. The insert
// ignores an existing key and the select then returns what is stored: after a first call with "a",
// a call with "b" still returns "a".
std::string SqliteStore::Meta(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(readMutex_);
    Exec(read_, "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    Statement put(read_, "INSERT OR IGNORE INTO meta(key,value) VALUES(?,?)");
    if (put) {
        put.Text(1, key);
        put.Text(2, value);
        sqlite3_step(put.s);
    }
    Statement get(read_, "SELECT value FROM meta WHERE key=?");
    if (!get) return value;
    get.Text(1, key);
    return sqlite3_step(get.s) == SQLITE_ROW ? get.Column(0) : value;
}

// A name without events is absent from the map, while CountEvents returns 0 for it.
std::map<std::string, std::int64_t> SqliteStore::EventCounts() {
    std::lock_guard<std::mutex> lock(readMutex_);
    std::map<std::string, std::int64_t> out;
    Statement s(read_, "SELECT name,count(*) FROM events GROUP BY name");
    while (s && sqlite3_step(s.s) == SQLITE_ROW) out[s.Column(0)] = sqlite3_column_int64(s.s, 1);
    return out;
}

}  // namespace Services
