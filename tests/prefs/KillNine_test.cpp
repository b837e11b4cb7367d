// A child process writes a counter in a loop and reports each value after its write returned; the
// parent kills it with SIGKILL at random moments. After every kill the store must hold at least the
// last reported value and pass integrity_check. LONGARM_KILL_COUNT sets the kills (default 200).
#include "PrefsTestUtil.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::TempDir;

namespace {

constexpr int kShards = 4;

int KillCount() {
    const char* v = std::getenv("LONGARM_KILL_COUNT");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 200;
}

// Runs in the child: never returns.
[[noreturn]] void WriteForever(const std::string& path, int reportFd) {
    auto store = SqlitePrefStore::Open(path);
    if (!store->Persistent()) ::_exit(3);
    int n = store->GetInt("Counter", 0);
    for (;;) {
        ++n;
        if (!store->SetInt("Counter", n) || !store->SetString("CounterText", std::to_string(n))) ::_exit(4);
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(5);
    }
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

class KillNine : public ::testing::TestWithParam<int> {};

TEST_P(KillNine, KeepsEveryReportedWrite) {
    const int shard = GetParam();
    const int kills = KillCount() / kShards + (shard < KillCount() % kShards ? 1 : 0);
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::mt19937 rng(1234 + shard);
    int lastReported = 0;  // highest value reported this round, or the counter found after the last kill
    int textFound =
        0;  // the text found after the last kill (it can trail the counter by the write in flight)
    int totalReports = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int kill = 0; kill < kills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriteForever(path, fds[1]);
        }
        ::close(fds[1]);

        // Let it report a random number of writes (0 = kill while opening), then wait a random
        // fraction of a write and kill.
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 12)(rng);
        int reports = 0;
        while (reports < reportsBeforeKill) {
            int n;
            ssize_t got = ::read(fds[0], &n, sizeof n);
            if (got != sizeof n) break;
            EXPECT_GT(n, lastReported);
            lastReported = n;
            ++reports;
        }
        ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        ::kill(pid, SIGKILL);
        int n;
        while (::read(fds[0], &n, sizeof n) == sizeof n)
            lastReported = n, ++reports;  // reported before death
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        totalReports += reports;

        ASSERT_EQ(IntegrityCheck(path), "ok") << "after kill " << kill;
        LogCapture log;
        auto store = SqlitePrefStore::Open(path);
        ASSERT_TRUE(store->Persistent());
        ASSERT_TRUE(log.Problems().empty()) << log.Problems().front();
        const int counter = store->GetInt("Counter", 0);
        const int text = std::atoi(store->GetString("CounterText", "0").c_str());
        // Nothing reported may be lost; the write in flight may have landed, nothing past it.
        const int textReported = reports > 0 ? lastReported : textFound;
        ASSERT_GE(counter, lastReported) << "after kill " << kill;
        ASSERT_LE(counter, lastReported + 1) << "after kill " << kill;
        ASSERT_GE(text, textReported) << "after kill " << kill;
        ASSERT_LE(text, counter) << "after kill " << kill;
        lastReported = counter;
        textFound = text;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("shard %d: %d kills, %d reported writes, %.2f s\n", shard, kills, totalReports, seconds);
    RecordProperty("kills", kills);
}

// Shards run in parallel under ctest.
INSTANTIATE_TEST_SUITE_P(Shards, KillNine, ::testing::Range(0, kShards));

}  // namespace
