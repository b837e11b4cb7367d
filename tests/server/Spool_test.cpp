// The ClickHouse store's file spool: order, segments removed once delivered, torn tails and spoilt
// entries passed over, sequence numbers that never repeat, and the earlier SQLite spool taken over.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <thread>

#include "ClickHouseStore.h"
#include "ServerFixture.h"
#include "Spool.h"
#include "SqliteStore.h"

namespace ServerTest {
namespace {

using Services::Spool;

std::vector<Spool::Item> Items(int from, int count, std::uint8_t table = 0) {
    std::vector<Spool::Item> out;
    for (int i = from; i < from + count; ++i)
        out.push_back(Spool::MakeItem(table, "{\"n\":" + std::to_string(i) + ",\"pad\":\"" +
                                                 std::string(static_cast<size_t>(i % 50), 'x') + "\"}"));
    return out;
}

int Number(const Spool::Entry& e) {
    return nlohmann::json::parse(e.payload)["n"].get<int>();
}

// Everything the spool still holds, read and delivered.
std::vector<Spool::Entry> Drain(Spool& spool) {
    std::vector<Spool::Entry> all;
    for (std::vector<Spool::Entry> batch; !(batch = spool.Read(97)).empty(); spool.Delivered())
        all.insert(all.end(), batch.begin(), batch.end());
    return all;
}

std::vector<fs::path> Segments(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".seg") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Spool, EntriesComeBackInOrderAndDeliveredSegmentsAreRemoved) {
    const fs::path dir = TempDir("spool-order");
    Spool spool(4096);  // small segments: many of them
    std::string error;
    ASSERT_TRUE(spool.Open(dir.string(), error)) << error;
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) ASSERT_TRUE(spool.Append(Items(t * 1000 + i * 2, 2)));
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(spool.unsent(), 800);
    EXPECT_GT(spool.segmentCount(), 5u);
    const auto all = Drain(spool);
    ASSERT_EQ(all.size(), 800u);
    std::set<int> numbers;
    for (size_t i = 0; i < all.size(); ++i) {
        numbers.insert(Number(all[i]));
        if (i) {
            EXPECT_LT(all[i - 1].seq, all[i].seq);
        }
        // A caller's two items stay together and in its order.
        if (Number(all[i]) % 2 == 1) {
            EXPECT_EQ(Number(all[i - 1]), Number(all[i]) - 1);
        }
    }
    EXPECT_EQ(numbers.size(), 800u);
    EXPECT_EQ(spool.unsent(), 0);
    EXPECT_EQ(spool.segmentCount(), 1u) << "only the segment being written stays";
    EXPECT_EQ(Segments(dir).size(), 1u);
    // Entries not delivered are read again.
    ASSERT_TRUE(spool.Append(Items(5000, 3)));
    EXPECT_EQ(spool.Read(10).size(), 3u);
    EXPECT_EQ(spool.Read(10).size(), 3u);
    spool.Delivered();
    EXPECT_TRUE(spool.Read(10).empty());
    fs::remove_all(dir);
}

TEST(Spool, AReopenedSpoolReadsWhatWasLeftAndNeverReusesASequenceNumber) {
    const fs::path dir = TempDir("spool-reopen");
    std::uint64_t lastSeq = 0;
    {
        Spool spool;
        std::string error;
        ASSERT_TRUE(spool.Open(dir.string(), error)) << error;
        ASSERT_TRUE(spool.Append(Items(0, 10)));
        auto first = spool.Read(4);
        ASSERT_EQ(first.size(), 4u);
        spool.Delivered();
        lastSeq = Drain(spool).back().seq;  // all delivered
    }
    Spool again;
    std::string error;
    ASSERT_TRUE(again.Open(dir.string(), error)) << error;
    EXPECT_TRUE(again.Read(10).empty());
    ASSERT_TRUE(again.Append(Items(100, 1)));
    const auto next = again.Read(10);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GT(next[0].seq, lastSeq);
    fs::remove_all(dir);
}

// A crash mid-write leaves part of an entry at the end of a segment; a spoilt disk changes bytes in the
// middle. Either way only intact entries are read, and the ones after a spoilt entry are still found.
TEST(Spool, TornTailsAndBadChecksumsArePassedOver) {
    struct Case {
        const char* name;
        int cutBytes;      // bytes cut from the end of the segment (a torn last entry)
        int flipAt;        // entry whose payload gets one byte changed (-1: none)
        bool garbageTail;  // random bytes appended (a write that never finished)
        size_t expected;
    };
    const Case cases[] = {
        {"torn last entry", 7, -1, false, 19},
        {"torn header", 50, -1, false, 19},  // the last entry is 60 bytes: 10 of its header are left
        {"spoilt middle entry", 0, 10, false, 19},
        {"spoilt first entry", 0, 0, false, 19},
        {"garbage after the last entry", 0, -1, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TempDir("spool-torn");
        std::vector<std::int64_t> offsets;  // where each entry starts
        {
            Spool spool;
            std::string error;
            ASSERT_TRUE(spool.Open(dir.string(), error)) << error;
            for (int i = 0; i < 20; ++i) {
                offsets.push_back(
                    Segments(dir).empty() ? 0 : static_cast<std::int64_t>(fs::file_size(Segments(dir)[0])));
                ASSERT_TRUE(spool.Append(Items(i, 1)));
            }
        }
        const fs::path seg = Segments(dir).at(0);
        const auto size = static_cast<std::int64_t>(fs::file_size(seg));
        if (c.cutBytes) fs::resize_file(seg, static_cast<std::uintmax_t>(size - c.cutBytes));
        if (c.flipAt >= 0) {
            std::fstream f(seg, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(offsets[static_cast<size_t>(c.flipAt)] + 24 + 3);
            f.put('#');
        }
        if (c.garbageTail)
            std::ofstream(seg, std::ios::app | std::ios::binary) << std::string("\x13\x37garbage", 9);
        Spool spool;
        std::string error;
        ASSERT_TRUE(spool.Open(dir.string(), error)) << error;
        const auto all = Drain(spool);
        EXPECT_EQ(all.size(), c.expected);
        EXPECT_GT(spool.skippedBytes(), 0);
        for (const auto& e : all) {
            EXPECT_NE(Number(e), c.flipAt);
            if (c.cutBytes) {
                EXPECT_NE(Number(e), 19);
            }
        }
        // New entries go to a new segment and are read after the old ones.
        ASSERT_TRUE(spool.Append(Items(500, 1)));
        const auto fresh = spool.Read(10);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(Number(fresh[0]), 500);
        fs::remove_all(dir);
    }
}

TEST(Spool, OversizedItemsAreRefused) {
    const fs::path dir = TempDir("spool-big");
    Spool spool;
    std::string error;
    ASSERT_TRUE(spool.Open(dir.string(), error)) << error;
    std::vector<Spool::Item> big;
    big.push_back(Spool::MakeItem(0, std::string(Spool::kMaxPayload + 1, 'x')));
    EXPECT_FALSE(spool.Append(std::move(big)));
    EXPECT_TRUE(spool.Read(10).empty());
    fs::remove_all(dir);
}

// A data folder of the earlier version: its SQLite spool's rows move into the file spool, records with
// the ids ClickHouse may already have, and the database goes.
TEST(Spool, TheEarlierSqliteSpoolIsTakenOver) {
    const fs::path dir = TempDir("spool-takeover");
    std::string instance;
    {
        Services::SqliteStore old;
        std::string error;
        ASSERT_TRUE(old.Open((dir / "spool.db").string(), error)) << error;
        instance = old.Meta("instance", "0123456789abcdef");
        Services::Record r;
        std::string why;
        ASSERT_TRUE(Services::ValidateRecord(LevelRecord(3, "pass", 12, "say 'hi'\\n"), r, why)) << why;
        ASSERT_TRUE(old.Append({r, r}));
        ASSERT_TRUE(old.AppendEvent("level_start", R"({"level":3})", "p1"));
        Services::Record user;
        ASSERT_TRUE(Services::ValidateRecord(
            R"({"clientTime":1,"request_id":"r","player_id":"p1","player_name":"n","version":"1","platform":"linux","country":"EN","timezone":"UTC"})",
            user, why))
            << why;
        ASSERT_TRUE(old.UpsertUser(user));
    }
    Services::ClickHouseAddress address{"127.0.0.1", 1, "none"};  // ClickHouse away: all stays spooled
    {
        Services::ClickHouseStore store(address, dir.string());
        std::string error;
        ASSERT_TRUE(store.Open(error)) << error;
        EXPECT_EQ(store.spooled(), 4);
    }
    EXPECT_FALSE(fs::exists(dir / "spool.db"));
    EXPECT_FALSE(fs::exists(dir / "spool.db-wal"));
    const auto entries = Spool::ReadFolder((dir / "spool").string());
    ASSERT_EQ(entries.size(), 4u);
    std::set<std::string> uids;
    for (const auto& e : entries) {
        const auto row = nlohmann::json::parse(e.payload);
        const int table = e.table & ~Services::ClickHouseStore::kOwnUid;
        if (table == Services::ClickHouseStore::kRecords) {
            EXPECT_EQ(row["place"], "say 'hi'\n");
            EXPECT_EQ(row["level"], 3);
            EXPECT_EQ(nlohmann::json::parse(row["body"].get<std::string>())["duration"], 12);
            uids.insert(row["uid"].get<std::string>());
        } else if (table == Services::ClickHouseStore::kEvents) {
            EXPECT_EQ(row["name"], "level_start");
            EXPECT_EQ(row["player"], "p1");
        } else {
            EXPECT_EQ(row["player_id"], "p1");
        }
    }
    EXPECT_EQ(uids, (std::set<std::string>{instance + ":1", instance + ":2"}));
    fs::remove_all(dir);
}

// With ClickHouse away and more than a batch spooled, every append used to wake the sender into another
// attempt (a busy loop reading the spool and connecting); it now tries every half second.
TEST(Spool, AnOutageIsRetriedEveryHalfSecondNotOnEveryAppend) {
    const fs::path dir = TempDir("spool-outage");
    Services::ClickHouseStore store({"127.0.0.1", 1, "none"}, dir.string());
    std::string error;
    ASSERT_TRUE(store.Open(error)) << error;
    Services::Record r;
    ASSERT_TRUE(Services::ValidateRecord(LevelRecord(1, "pass", 3), r, error)) << error;
    ASSERT_TRUE(store.Append(std::vector<Services::Record>(Services::ClickHouseStore::kBatchRows + 10, r)));
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        ASSERT_TRUE(store.Append({r}));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(store.failedAttempts(), 1);
    EXPECT_LE(store.failedAttempts(), 5);
    EXPECT_GT(store.spooled(), Services::ClickHouseStore::kBatchRows);
    store.Close();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ServerTest
