// Data assets loaded by name on first use, cached, and loaded again once destroyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "progress/ResourceAsset.h"

using namespace Platform;
using Assets::Larkspan::Script::ResourceAsset;

namespace {

// Tests write small files into a temporary folder and read them through a reader that counts its
// calls, which tells a real load from a cached one. A handle's Value has Resources find the file
// and pass its text to the reader, which fills a Catalogue through Fields. The title then shows
// which file was read, while this reader leaves count alone, so a changed count marks one
// particular object. Folder, reader, loader, loaded assets and log sink are shared by the whole
// process, so the fixture sets up what it needs before each test and clears it afterwards.
struct Catalogue : Object {
    std::string title;
    int count = 0;
    void Fields(FieldVisitor& f) {
        f("title", title);
        f("count", count);
    }
};

// Sets every string field to the document's text: enough to see which file was read.
class TextIntoStrings : public FieldVisitor {
  public:
    explicit TextIntoStrings(std::string text) : text_(std::move(text)) {}
    void Field(const char*, bool&) override {}
    // Left untouched, so a freshly loaded Catalogue keeps count at 0; the reload test relies on
    // that.
    void Field(const char*, int&) override {}
    void Field(const char*, std::uint32_t&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, std::string& v) override { v = text_; }
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Color&) override {}

  private:
    std::string text_;
};

class ResourceAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/longarm-resources-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Resources::SetFolder(folder.string());
        // The reader captures the fixture, so TearDown has to take it out again before the fixture
        // is destroyed.
        Resources::SetJsonReader([this](const std::string& json,
                                        const std::function<void(FieldVisitor&)>& fields,
                                        std::string& error) {
            // Counted before the text is judged, so a refused document is a read as well.
            ++reads;
            if (json == "bad") {
                error = "not JSON";
                return false;
            }
            TextIntoStrings v(json);
            fields(v);
            return true;
        });
        Log::SetSink(
            [](Log::Level level, std::string_view line, void* user) {
                // Only errors are kept, so lines at other levels do not upset the exact counts in
                // the tests.
                if (level == Log::Level::Error)
                    static_cast<std::vector<std::string>*>(user)->emplace_back(line);
            },
            &errors);
    }
    void TearDown() override {
        // The sink points at a member of this fixture and must not outlive it.
        Log::SetSink(nullptr, nullptr);
        // Several tests use the same asset name; an asset left loaded would be returned to the
        // next test without a read.
        Resources::UnloadAll();
        // The loader set in one test refers to that test's locals, which are gone by now.
        Resources::SetLoader<Catalogue>(nullptr);
        Resources::SetJsonReader(nullptr);
        Resources::SetFolder("");
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The suffix is appended to the whole name, and the name may contain folders:
        // "maps/MapChallengeController" becomes maps/MapChallengeController.json, with its folder
        // created below.
        std::filesystem::path file = folder / (relative + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path folder;
    int reads = 0;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(ResourceAssetTest, LoadsOnFirstUseOnly) {
    Write("SkinController", "skins");
    ResourceAsset<Catalogue> handle("SkinController");
    EXPECT_EQ(reads, 0);  // construction loads nothing
    Catalogue* first = handle.Value();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, "skins");
    // The second call returns the same object and, as the count shows, does not go back to the
    // file.
    EXPECT_EQ(handle.Value(), first);
    EXPECT_EQ(reads, 1);

    ResourceAsset<Catalogue> other("SkinController");  // a second owner shares the loaded asset
    EXPECT_EQ(other.Value(), first);
    EXPECT_EQ(reads, 1);
}

TEST_F(ResourceAssetTest, ReloadsADestroyedAsset) {
    Write("maps/MapChallengeController", "challenge");
    ResourceAsset<Catalogue> handle("maps/MapChallengeController");
    Catalogue* first = handle.Value();
    ASSERT_NE(first, nullptr);
    first->count = 7;  // state that only the old object has
    // The handle is not told about this and has to notice on its next call. The old pointer is
    // invalid from here on.
    Resources::Destroy(first);

    Catalogue* second = handle.Value();
    ASSERT_NE(second, nullptr);
    // The new object may land at the old address, so the test looks at count rather than comparing
    // pointers.
    EXPECT_EQ(second->count, 0);
    EXPECT_EQ(second->title, "challenge");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(handle.Value(), second);
    EXPECT_EQ(reads, 2);

    Resources::UnloadAll();
    ASSERT_NE(handle.Value(), nullptr);
    // Unloading everything has the same effect on a handle as destroying its one asset: one more
    // read.
    EXPECT_EQ(reads, 3);
}

TEST_F(ResourceAssetTest, UsesATypesOwnLoaderWhenSet) {
    std::vector<std::string> built;
    Resources::SetLoader<Catalogue>([&](const std::string& path) {
        built.push_back(path);
        auto c = std::make_unique<Catalogue>();
        c->count = 3;
        return c;
    });
    ResourceAsset<Catalogue> handle("SkinController");
    ASSERT_NE(handle.Value(), nullptr);
    EXPECT_EQ(handle.Value()->count, 3);
    // One entry after two calls to Value: the loader's result is cached too. The loader gets the
    // name as the handle was given it, without folder or suffix.
    EXPECT_EQ(built, std::vector<std::string>{"SkinController"});
    EXPECT_EQ(reads, 0);  // no file was read
}

TEST_F(ResourceAssetTest, FailuresGiveNullLogAndAreRetried) {
    struct Case {
        const char* path;
        bool writeFile;
        const char* text;
        // Expected calls of the reader. Only "Broken" gets that far; the others fail before any
        // text is read.
        int reads;
    };
    const Case cases[] = {
        {"Missing", false, "", 0},            // no file
        {"Broken", true, "bad", 1},           // the reader refuses it
        {"../SkinController", false, "", 0},  // leaves the resources folder
        {"/etc/passwd", false, "", 0},       {"a//b", false, "", 0}, {"", false, "", 0},
    };
    Write("SkinController", "outside");  // what "../SkinController" would reach from a sub-folder
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Both counters restart so that each case is checked alone: one call to Value, one error
        // line.
        reads = 0;
        errors.clear();
        if (c.writeFile) Write(c.path, c.text);
        ResourceAsset<Catalogue> handle(c.path);
        EXPECT_EQ(handle.Value(), nullptr);
        EXPECT_EQ(reads, c.reads);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
    }
    // A file that appears later is picked up by the next call.
    ResourceAsset<Catalogue> late("Late");
    // This failure must not be remembered, or the file written next would never be found.
    EXPECT_EQ(late.Value(), nullptr);
    Write("Late", "here now");
    ASSERT_NE(late.Value(), nullptr);
    EXPECT_EQ(late.Value()->title, "here now");
}

TEST(Resources, SafePaths) {
    for (const char* ok : {"SkinController", "maps/Challenge", "a.b/c"})
        EXPECT_TRUE(Resources::IsSafePath(ok)) << ok;
    // "a/../b" is refused even though it would stay inside the folder, and backslashes and drive
    // letters are refused on every platform. A dot within a name, as in "a.b/c", is fine.
    for (const char* bad : {"", "/abs", "../up", "a/../b", "./a", "a/", "a//b", "a\\b", "c:/x"})
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
}
