// Power cuts at random moments, modelled by a VFS that knows what was synced: with our settings no
// acknowledged write is lost and no store is corrupt; with synchronous=OFF the same test finds loss
// or corruption, so it can fail.
#include "PowerCutVfs.h"
#include "PrefsTestUtil.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <variant>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::PowerCutVfs;
using PrefsTest::TempDir;

namespace {

using Value = std::optional<PrefValue>;  // nullopt = no key
using State = std::map<std::string, Value>;

constexpr int kKeys = 24;

std::string KeyName(int i) {
    std::string key = "key";
    key += std::to_string(i);
    return key;
}

int RoundsFromEnv(int def) {
    const char* v = std::getenv("LONGARM_POWERCUT_ROUNDS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : def;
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

Value Read(const PrefStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    // A getter of the stored kind ignores its default.
    if (store.GetInt(key, 0) == store.GetInt(key, 1)) return PrefValue(store.GetInt(key, 0));
    if (store.GetFloat(key, 0) == store.GetFloat(key, 1)) return PrefValue(store.GetFloat(key, 0));
    return PrefValue(store.GetString(key, ""));
}

// One store operation on the model and on the store; returns whether the store acknowledged it.
struct Operation {
    std::string key;
    Value value;  // nullopt = DeleteKey
    bool deleteAll = false;

    bool RunOn(PrefStore& store) const {
        if (deleteAll) return store.DeleteAll();
        if (!value) return store.DeleteKey(key);
        if (auto* i = std::get_if<int>(&*value)) return store.SetInt(key, *i);
        if (auto* f = std::get_if<float>(&*value)) return store.SetFloat(key, *f);
        return store.SetString(key, std::get<std::string>(*value));
    }
    void ApplyTo(State& state) const {
        if (deleteAll) {
            for (auto& [k, v] : state) v.reset();
        } else {
            state[key] = value;
        }
    }
};

Operation RandomOperation(std::mt19937& rng) {
    Operation op;
    op.key = KeyName(std::uniform_int_distribution<int>(0, kKeys - 1)(rng));
    int what = std::uniform_int_distribution<int>(0, 99)(rng);
    if (what < 40) {
        op.value = PrefValue(static_cast<int>(rng()));
    } else if (what < 60) {
        op.value = PrefValue(std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng));
    } else if (what < 88) {
        // Up to a few pages, so some values overflow onto pages of their own.
        size_t length = std::uniform_int_distribution<size_t>(0, what < 80 ? 40 : 9000)(rng);
        std::string s(length, 'a');
        for (char& c : s) c = static_cast<char>('a' + rng() % 26);
        op.value = PrefValue(std::move(s));
    } else if (what < 99) {
        op.value = std::nullopt;
    } else {
        op.deleteAll = true;
    }
    return op;
}

struct Figures {
    int rounds = 0;
    int cutsDuringOpen = 0;
    long acknowledged = 0;  // acknowledged writes whose outcome was checked
    int lostRounds = 0;     // rounds where an acknowledged write was missing or wrong
    int corruptRounds = 0;  // rounds where the store was damaged after the cut
};

Figures RunPowerCuts(bool syncOff, int rounds, uint32_t seed) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    PowerCutVfs& vfs = PowerCutVfs::Instance();
    std::mt19937 rng(seed);
    State durable;  // what the file holds at the start of a round
    for (int k = 0; k < kKeys; ++k) durable[KeyName(k)] = std::nullopt;
    Figures fig;
    SqlitePrefStore::Options options;
    options.vfs = PowerCutVfs::kName;
    options.syncOff = syncOff;
    options.checkpointPages = 6;  // checkpoints and log restarts happen within a round

    for (int round = 0; round < rounds; ++round) {
        ++fig.rounds;
        // Every tenth round starts without a file, with the cut early: power goes while creating it.
        const bool fresh = round % 10 == 9;
        if (fresh) {
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
            for (auto& [key, v] : durable) v.reset();
        }
        vfs.Reset();
        static const PowerCutVfs::Survival kinds[] = {
            PowerCutVfs::Survival::Subset, PowerCutVfs::Survival::Prefix, PowerCutVfs::Survival::Torn};
        vfs.ArmCut(std::uniform_int_distribution<long>(1, fresh ? 8 : 400)(rng), kinds[round % 3], rng());

        State acknowledged = durable;
        std::optional<Operation> inFlight;
        long acks = 0;
        {
            LogCapture quiet;  // the cut makes the store log its failed write
            auto store = SqlitePrefStore::Open(path, options);
            if (!store->Persistent()) ++fig.cutsDuringOpen;
            while (!vfs.IsCut() && store->Persistent()) {
                Operation op = RandomOperation(rng);
                if (op.RunOn(*store)) {
                    op.ApplyTo(acknowledged);
                    ++acks;
                } else {
                    inFlight = op;  // may or may not have reached the disk
                }
            }
            // Power is off: closing the store reaches nothing.
        }
        vfs.Rebuild();

        LogCapture log;
        const std::string integrity = IntegrityCheck(path);
        auto store = SqlitePrefStore::Open(path);
        State found;
        for (const auto& [key, v] : acknowledged) found[key] = Read(*store, key);
        State withInFlight = acknowledged;
        if (inFlight) inFlight->ApplyTo(withInFlight);
        if (integrity != "ok" || !log.Problems().empty() || !store->Persistent()) {
            ++fig.corruptRounds;
        } else if (found != acknowledged && found != withInFlight) {
            ++fig.lostRounds;
        }
        fig.acknowledged += acks;
        durable = found;
    }
    return fig;
}

void Report(const char* name, const Figures& fig) {
    std::printf(
        "%s: %d power cuts (%d during open), %ld acknowledged writes checked, %d rounds with lost "
        "writes, %d corrupt stores\n",
        name, fig.rounds, fig.cutsDuringOpen, fig.acknowledged, fig.lostRounds, fig.corruptRounds);
    ::testing::Test::RecordProperty("rounds", fig.rounds);
    ::testing::Test::RecordProperty("acknowledged", static_cast<int>(fig.acknowledged));
    ::testing::Test::RecordProperty("lost", fig.lostRounds);
    ::testing::Test::RecordProperty("corrupt", fig.corruptRounds);
}

class PowerCut : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PowerCut, LosesNoAcknowledgedWriteAndCorruptsNothing) {
    Figures fig = RunPowerCuts(false, RoundsFromEnv(150), GetParam());
    Report("synchronous=FULL", fig);
    EXPECT_GT(fig.acknowledged, 1000);
    EXPECT_EQ(fig.lostRounds, 0);
    EXPECT_EQ(fig.corruptRounds, 0);
}

// Shards run in parallel under ctest.
INSTANTIATE_TEST_SUITE_P(Seeds, PowerCut, ::testing::Values(1u, 2u, 3u, 4u));

TEST(PowerCutControl, WithoutSyncsTheSameCutsLoseOrCorruptData) {
    Figures fig = RunPowerCuts(true, 60, 99);
    Report("control, synchronous=OFF", fig);
    EXPECT_GT(fig.lostRounds + fig.corruptRounds, 10);
}

TEST(PowerCutVfsModel, EveryWriteIsSyncedBeforeItReturns) {
    TempDir dir;
    PowerCutVfs& vfs = PowerCutVfs::Instance();
    vfs.Reset();
    SqlitePrefStore::Options options;
    options.vfs = PowerCutVfs::kName;
    auto store = SqlitePrefStore::Open(dir.File("prefs.db"), options);
    ASSERT_TRUE(store->Persistent());
    for (int i = 0; i < 20; ++i) {
        long before = vfs.syncs;
        ASSERT_TRUE(store->SetInt("n", i));
        EXPECT_GT(vfs.syncs, before) << "write " << i << " returned before a sync";
        for (const auto& [path, shadow] : vfs.files) EXPECT_TRUE(shadow.pending.empty()) << path;
    }
}

}  // namespace
