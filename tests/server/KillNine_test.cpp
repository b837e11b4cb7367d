// The services program killed with SIGKILL while many clients post: every record it answered 2xx for is in
// its database (or its ClickHouse spool) afterwards, over 200 trials each.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "Spool.h"

namespace ServerTest {
namespace {

// Starts the program; returns its pid and the port it bound (0 when it did not come up within 15 s).
pid_t Spawn(const fs::path& dir, int& port) {
    const fs::path portFile = dir / "port";
    fs::remove(portFile);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string bin = std::string(LONGARM_BINARY_DIR) + "/longarm-services";
        const std::string settings = (dir / "server.json").string();
        const std::string pf = portFile.string();
        execl(bin.c_str(), bin.c_str(), "--settings", settings.c_str(), "--port", "0", "--port-file",
              pf.c_str(), "--plain", static_cast<char*>(nullptr));
        _exit(127);
    }
    port = 0;
    for (int i = 0; i < 1500 && port == 0; ++i) {  // up to 15 s on a busy machine
        std::ifstream in(portFile);
        if (!(in >> port)) port = 0;
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pid;
}

std::set<std::string> StoredPlaces(const fs::path& db) {
    std::set<std::string> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT place FROM records", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW)
        out.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

// The `where` of every record stored: in the SQLite store's database, or in the ClickHouse store's spool
// (reopened as the program would reopen it after the kill).
using StoredFn = std::set<std::string> (*)(const fs::path& dataDir);

std::set<std::string> InSqlite(const fs::path& data) {
    return StoredPlaces(data / "records.db");
}

std::set<std::string> InSpool(const fs::path& data) {
    std::set<std::string> out;
    Services::Spool spool;
    std::string error;
    EXPECT_TRUE(spool.Open((data / "spool").string(), error)) << error;
    for (std::vector<Services::Spool::Entry> batch; !(batch = spool.Read(1000)).empty(); spool.Delivered())
        for (const auto& e : batch) {
            const auto row = nlohmann::json::parse(e.payload, nullptr, false);
            EXPECT_TRUE(row.is_object() && row.contains("place")) << e.payload;
            if (row.is_object() && row.contains("place")) out.insert(row["place"].get<std::string>());
        }
    // A kill can land inside the writer's write (the kernel stops between pages): that round's tail is torn,
    // fails its checksum and is passed over; nothing of it had been acknowledged.
    return out;
}

// Many clients post while the program is killed at a random moment, `trials` times; `store` is the
// settings' store ("" for SQLite).
void KillWhilePosting(const std::string& name, const std::string& store, StoredFn stored) {
    const fs::path root = TempDir(name);
    constexpr int kTrials = 200, kClients = 8;
    std::mt19937 random(20270103);
    int acknowledgedTotal = 0, trialsWithWrites = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const fs::path dir = root / std::to_string(trial);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "server.json")
            << R"({"dataDir": ")" << (dir / "data").string() << R"(", "configDir": ")" << LONGARM_SOURCE_DIR
            << R"(/services/data", "apiKeySha256": [")" << Services::Sha256Hex(kApiKey)
            << R"("], "ratePerSecond": 1000000, "rateBurst": 1000000, "threads": 16, "store": ")" << store
            << R"("})";
        int port = 0;
        const pid_t pid = Spawn(dir, port);
        ASSERT_GT(pid, 0);
        ASSERT_GT(port, 0) << "trial " << trial << ": the program did not start";
        std::mutex mutex;
        std::set<std::string> acknowledged;
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int t = 0; t < kClients; ++t)
            clients.emplace_back([&, t] {
                httplib::Client c("127.0.0.1", port);
                c.set_connection_timeout(1, 0);
                c.set_read_timeout(2, 0);
                for (int i = 0; i < 10000 && !stop; ++i) {
                    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on the one-line sum.
                    std::string place = "t";
                    place += std::to_string(t);
                    place += '-';
                    place += std::to_string(i);
                    auto r = c.Post(("/?apikey=" + std::string(kApiKey)).c_str(),
                                    LevelRecord(1, "pass", i, place), "application/json");
                    if (!r) break;  // killed
                    if (r->status == 200) {
                        std::lock_guard<std::mutex> lock(mutex);
                        acknowledged.insert(place);
                    }
                }
            });
        // The kill lands a random moment after the first acknowledgement, so that it falls among
        // writes however slowly this build starts (a sanitizer build on a busy machine takes
        // longer than the whole random window to answer its first record).
        const auto firstAckBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < firstAckBy) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!acknowledged.empty()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        ::kill(pid, SIGKILL);
        stop = true;
        for (auto& t : clients) t.join();
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::set<std::string> kept = stored(dir / "data");
        for (const std::string& place : acknowledged)
            ASSERT_TRUE(kept.count(place))
                << "trial " << trial << ": acknowledged record " << place << " lost";
        // Records committed but not answered before the kill: at most one in flight per client.
        EXPECT_LE(kept.size(), acknowledged.size() + kClients);
        acknowledgedTotal += static_cast<int>(acknowledged.size());
        trialsWithWrites += acknowledged.empty() ? 0 : 1;
        fs::remove_all(dir);
    }
    EXPECT_GE(trialsWithWrites, kTrials * 9 / 10) << "the kills came while records were being written";
    ::testing::Test::RecordProperty("acknowledged", acknowledgedTotal);
    std::printf("kill -9 (%s): %d trials, %d acknowledged records, none lost\n", name.c_str(), kTrials,
                acknowledgedTotal);
    fs::remove_all(root);
}

TEST(KillNine, NothingAnswered2xxIsLost) {
    KillWhilePosting("kill9", "", InSqlite);
}

// ClickHouse unreachable (a closed port): every acknowledged record must be in the spool.
TEST(KillNine, NothingAnswered2xxIsLostFromTheSpool) {
    KillWhilePosting("kill9-spool", "clickhouse://127.0.0.1:1/none", InSpool);
}

}  // namespace
}  // namespace ServerTest
