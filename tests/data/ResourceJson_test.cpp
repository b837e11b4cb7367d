// Data assets read through the default JSON field reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Probes.h"
#include "platform/data/Resources.h"

using namespace Platform;

namespace {

// A data asset needs no registration by name: the type is given to Load, and Fields is what the
// JSON reader walks. Its entries are Waypoints, which hold a reference, and the failure test
// relies on that.
class SkinTable : public Object {
  public:
    std::vector<Probes::Waypoint> entries;
    int version = 0;
    void Fields(FieldVisitor& f) {
        f("entries", entries);
        f("version", version);
    }
};

class ResourceJson : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("longarm-res-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        Resources::SetFolder(dir.string());
    }
    void TearDown() override {
        // Drops loaded assets before the folder changes, so a later test is not handed one of
        // these.
        Resources::UnloadAll();
        Resources::SetFolder("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ResourceJson, ReadsFieldsWithTheDefaultReader) {
    // The asset is requested as "table", without the extension. The empty second entry is valid
    // and still counts as an element.
    std::ofstream(dir / "table.json") << R"({"version": 3, "entries": [{"at": [1, 2], "wait": 0.5}, {}]})";
    SkinTable* t = Resources::Load<SkinTable>("table");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->version, 3);
    ASSERT_EQ(t->entries.size(), 2u);
    EXPECT_EQ(t->entries[0].at, (Vector2{1, 2}));
}

// Each failed load returns null and logs one error with the path to the bad value. A marker path
// that a scene file may contain is refused in a data asset.
TEST_F(ResourceJson, BadValueOrReferenceFailsWithItsLocation) {
    std::ofstream(dir / "bad.json") << R"({"version": "three"})";
    std::ofstream(dir / "ref.json") << R"({"entries": [{"marker": "Somewhere"}]})";
    Probes::LogCatcher log;
    EXPECT_EQ(Resources::Load<SkinTable>("bad"), nullptr);
    EXPECT_EQ(Resources::Load<SkinTable>("ref"), nullptr);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("/version: expected an integer"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[1].find("/entries/0/marker: references are not allowed"), std::string::npos)
        << log.errors[1];
}
