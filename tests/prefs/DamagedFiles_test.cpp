// A table of damaged preference files: each ends with the values that could be read, one clear log
// line, the damaged file kept beside it, and a fresh store that works. Never a crash.
#include "PrefsTestUtil.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

using namespace Platform;
using PrefsTest::LogCapture;
using PrefsTest::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr int kValues = 2000;  // enough rows for several pages

std::string IntKey(int i) {
    std::string key = "i";
    key += std::to_string(i);
    return key;
}

// A file that cannot be opened reads as an empty vector, the same as an empty file.
std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the bytes are flushed and the file closed by the end of the
// statement, before SQLite opens the same path.
void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A failed ASSERT returns only from this helper: the test is marked as failed, but its caller runs
// on.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A clean, closed store: int i<n> = n, float f = 2.5, text s = "text".
void MakeStore(const std::string& path) {
    SqlitePrefStore::Options fast;
    fast.syncOff = true;  // a fixture, not a durability test: no fsync per value
    auto store = SqlitePrefStore::Open(path, fast);
    ASSERT_TRUE(store->Persistent());
    for (int i = 0; i < kValues; ++i) store->SetInt(IntKey(i), i);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
}

int IntsRead(const PrefStore& store) {
    int n = 0;
    for (int i = 0; i < kValues; ++i) {
        // -1 stands for a missing key and cannot be mistaken for a stored value, because the store
        // holds 0 to 1999.
        int v = store.GetInt(IntKey(i), -1);
        if (v == i) ++n;
        EXPECT_TRUE(v == i || v == -1)
            << "i" << i << " read as " << v;  // salvaged values are right or absent
    }
    return n;
}

// With 2000 ints written, Fresh means 0 read back, Partial 1 to 1999, Salvaged 1 to 2000, All 2000
// and AllButOne 1999.
enum class Expect { Fresh, Partial, Salvaged, All, AllButOne };  // Salvaged: some, maybe all

struct Case {
    const char* name;
    // Runs on the closed store, before the Open under test.
    std::function<void(const std::string& path)> damage;
    bool damaged;  // a log line and a file moved aside
    Expect ints;   // which of the kValues ints come back
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void Truncate(const std::string& path, size_t size) {
    auto bytes = ReadBytes(path);
    bytes.resize(size);
    WriteBytes(path, bytes);
}

// The middle leaf page of a table or index, from SQLite's page statistics.
size_t MiddleLeafPage(const std::string& path, const char* name) {
    // Leaf pages are listed in file order and the middle one is taken: for pages 3, 4, 7, 9, 10
    // the index is 5 / 2 = 2, which gives page 7. A leaf holds only its own entries, so damage
    // there leaves the schema on page 1 and the other leaves intact.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    std::vector<size_t> pages;
    while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(static_cast<size_t>(sqlite3_column_int(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_GE(pages.size(), 3u) << name;
    // SQLite numbers pages from 1, so callers turn page 7 into the byte offset (7 - 1) * 4096 =
    // 24576. The fallback of 1 keeps that subtraction from wrapping below zero.
    return pages.empty() ? 1 : pages[pages.size() / 2];
}

// Replaces bytes in place and stops at the end of the file, so the size never changes. The
// standard fixes the output of mt19937, so one seed gives the same damage on every run.
void Overwrite(const std::string& path, size_t offset, size_t length, uint32_t seed) {
    auto bytes = ReadBytes(path);
    std::mt19937 rng(seed);
    for (size_t i = offset; i < offset + length && i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
    WriteBytes(path, bytes);
}

// Two kinds of damage are mixed here. Some cases break the bytes of the file; others use valid SQL
// to store something a preference cannot be, such as 9000000000, which is above the int limit of
// 2147483647, or the key x'6939', which has the bytes of "i9" but is a blob. The last two cases
// expect no log line and nothing moved aside.
const Case kCases[] = {
    {"TruncatedToHalf", [](const std::string& p) { Truncate(p, ReadBytes(p).size() / 2); }, true,
     Expect::Partial},
    {"TruncatedInTheHeader", [](const std::string& p) { Truncate(p, 60); }, true, Expect::Fresh},
    {"ZeroedHeader",
     [](const std::string& p) {
         // The first 100 bytes are SQLite's database header; without its magic string SQLite
         // refuses the file as not a database.
         auto b = ReadBytes(p);
         std::fill(b.begin(), b.begin() + 100, 0);
         WriteBytes(p, b);
     },
     true, Expect::Fresh},
    {"TablePageOverwritten",
     [](const std::string& p) { Overwrite(p, (MiddleLeafPage(p, "prefs") - 1) * 4096, 4096, 7); }, true,
     Expect::Partial},
    {"IndexPageOverwritten",
     [](const std::string& p) {
         // This is the name SQLite gives the index it creates for a key constraint. The rows
         // themselves live in the table's pages, which stay intact, so every value is still
         // expected.
         Overwrite(p, (MiddleLeafPage(p, "sqlite_autoindex_prefs_1") - 1) * 4096, 4096, 8);
     },
     true, Expect::All},
    {"LastPageOverwritten", [](const std::string& p) { Overwrite(p, ReadBytes(p).size() - 4096, 4096, 8); },
     true, Expect::Salvaged},
    {"RandomBytes",
     [](const std::string& p) {
         // Overwrite cannot grow a file, so five pages of zeros are laid down first and then
         // filled with random bytes.
         WriteBytes(p, std::vector<char>(5 * 4096));
         Overwrite(p, 0, 5 * 4096, 9);
     },
     true, Expect::Fresh},
    {"TextFile",
     [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "CurrentMapId=12\nSound=1\n"; }, true,
     Expect::Fresh},
    {"IntStoredAsText",
     [](const std::string& p) { Sql(p, "UPDATE prefs SET ivalue = 'abc' WHERE key = 'i5'"); }, true,
     Expect::AllButOne},
    {"FloatKindWithAnIntValue",
     [](const std::string& p) { Sql(p, "UPDATE prefs SET kind = 1 WHERE key = 'i6'"); }, true,
     Expect::AllButOne},
    {"UnknownKind", [](const std::string& p) { Sql(p, "UPDATE prefs SET kind = 9 WHERE key = 'i7'"); }, true,
     Expect::AllButOne},
    {"IntOutOfRange",
     [](const std::string& p) { Sql(p, "UPDATE prefs SET ivalue = 9000000000 WHERE key = 'i8'"); }, true,
     Expect::AllButOne},
    {"BlobKey", [](const std::string& p) { Sql(p, "UPDATE prefs SET key = x'6939' WHERE key = 'i9'"); }, true,
     Expect::AllButOne},
    {"DroppedTable", [](const std::string& p) { Sql(p, "DROP TABLE prefs; CREATE TABLE other(x)"); }, true,
     Expect::Fresh},
    {"TableWithAnotherLayout",
     [](const std::string& p) { Sql(p, "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value)"); }, true,
     Expect::Fresh},
    {"ExtraTrigger",
     [](const std::string& p) {
         // If this trigger were carried into the fresh store, the test's later insert of "after"
         // would empty the table, and the final count would show it.
         Sql(p, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     },
     true, Expect::All},
    {"UnknownFormatVersion", [](const std::string& p) { Sql(p, "PRAGMA user_version = 7"); }, true,
     Expect::All},
    {"EmptyFile", [](const std::string& p) { WriteBytes(p, {}); }, false, Expect::Fresh},
    {"GarbageWalBesideACleanFile",
     [](const std::string& p) { WriteBytes(p + "-wal", std::vector<char>(3 * 4096, 'w')); }, false,
     Expect::All},
};

// The parameterised tests run under the name Cases/DamagedFile; the plain TEST blocks below share
// the name but do not use this fixture.
class DamagedFile : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedFile, EndsWithWhatCouldBeReadAndTheFileKept) {
    const Case& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    MakeStore(path);
    c.damage(path);
    // Taken after the damage and before Open, because Open may move the file away and put a fresh
    // one at the same path.
    const std::vector<char> damagedBytes = ReadBytes(path);

    // Capture starts only now, so the log lines counted below come from this Open and not from
    // building the store.
    LogCapture log;
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    const auto problems = log.Problems();
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        if (e.path().filename().string().starts_with("prefs.db.corrupt-")) aside.push_back(e.path());
    }

    if (c.damaged) {
        // ASSERT rather than EXPECT, because the next lines index problems[0].
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("damaged"), std::string::npos) << problems[0];
        ASSERT_FALSE(aside.empty());
        fs::path kept;  // the main file; its -wal and -shm carry suffixes
        for (const auto& a : aside) {
            const std::string name = a.filename().string();
            if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) kept = a;
        }
        EXPECT_NE(problems[0].find(kept.filename().string()), std::string::npos) << problems[0];
        EXPECT_EQ(ReadBytes(kept.string()), damagedBytes) << "the damaged file must be kept as it was";
    } else {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_TRUE(aside.empty());
    }

    const int ints = IntsRead(*store);
    switch (c.ints) {
        case Expect::Fresh:
            EXPECT_EQ(ints, 0);
            break;
        case Expect::Partial:
            EXPECT_GT(ints, 0);
            EXPECT_LT(ints, kValues);
            break;
        case Expect::Salvaged:
            EXPECT_GT(ints, 0);
            break;
        case Expect::All:
            EXPECT_EQ(ints, kValues);
            break;
        case Expect::AllButOne:
            EXPECT_EQ(ints, kValues - 1);
            break;
    }
    if (c.ints == Expect::All || c.ints == Expect::AllButOne) {
        // Checked only where the damage spares these two rows. A lost page may have held either of
        // them, so the other outcomes say nothing about f and s. 2.5 is exact in binary, which
        // makes plain equality valid.
        EXPECT_EQ(store->GetFloat("f", 0), 2.5f);
        EXPECT_EQ(store->GetString("s", ""), "text");
    }

    // The fresh store works and is clean on the next start.
    ASSERT_TRUE(store->SetInt("after", 1));
    // The first store must be closed before the path is opened again; a plain assignment would
    // open the second one while the first is still alive. Clearing the log drops the damage line
    // that was already checked.
    store.reset();
    log.Clear();
    store = SqlitePrefStore::Open(path);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    EXPECT_EQ(store->GetInt("after", 0), 1);
    // The same count after reopening shows that the salvaged values were written to the new file
    // and not just held in memory.
    EXPECT_EQ(IntsRead(*store), ints);
}

// The case name becomes part of the test name, so it must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFile, TheDamagedWalMovesAsideWithItsFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    MakeStore(path);
    // Written after MakeStore has closed its store, so no open connection is using or removing the
    // -wal file.
    WriteBytes(path + "-wal", std::vector<char>(4096, 'w'));
    Overwrite(path, 0, 100, 3);
    LogCapture log;
    auto store = SqlitePrefStore::Open(path);
    ASSERT_EQ(log.Problems().size(), 1u);
    int wal = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && name.ends_with("-wal")) ++wal;
    }
    EXPECT_EQ(wal, 1);
    // i1 was stored as 1, so getting the default back shows that nothing was read through the
    // broken header.
    EXPECT_EQ(store->GetInt("i1", -1), -1);
}

TEST(DamagedFile, TwoDamagedStartsKeepBothFiles) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    for (int i = 0; i < 2; ++i) {
        // The second round overwrites the fresh store left by the first one, which went out of
        // scope and closed at the end of its iteration.
        std::ofstream(path, std::ios::trunc) << "not a database " << i;
        auto store = SqlitePrefStore::Open(path);
        ASSERT_TRUE(store->Persistent());
    }
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        if (e.path().filename().string().starts_with("prefs.db.corrupt-")) ++kept;
    }
    // Two files remain only if each start picks a new name; a reused name would replace the first
    // file and leave one.
    EXPECT_EQ(kept, 2);
}

TEST(ReadImage, GivesTheValuesOfACleanImageAndFlagsADamagedOne) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    MakeStore(path);
    auto bytes = ReadBytes(path);
    auto clean =
        SqlitePrefStore::ReadImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(clean.problem, "");
    // 2000 ints plus f and s make 2002 entries.
    EXPECT_EQ(clean.values.size(), kValues + 2u);
    EXPECT_EQ(std::get<std::string>(clean.values.at("s")), "text");

    bytes.resize(bytes.size() / 2);
    auto half =
        SqlitePrefStore::ReadImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_NE(half.problem, "");
    // Half an image must report a problem and still hand over some of the values, so callers can
    // have both at once.
    EXPECT_GT(half.values.size(), 0u);
    EXPECT_LT(half.values.size(), kValues + 2u);

    // No bytes at all counts as an empty store, not as damage.
    auto none = SqlitePrefStore::ReadImage(nullptr, 0);
    EXPECT_EQ(none.problem, "");
    EXPECT_TRUE(none.values.empty());
}

}  // namespace
