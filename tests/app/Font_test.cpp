// Fonts from the assets folder: safe asset paths, coverage of the two faces, text textures.
#include <gtest/gtest.h>

#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/backend/AssetFile.h"

using Platform::Font;

namespace {

// Each test runs with the asset root at the assets folder. The root is set through a free function
// and outlives the fixture, so TearDown empties it again for the tests that follow.
class FontTest : public ::testing::Test {
  protected:
    void SetUp() override { Platform::Backend::SetAssetRoot(LONGARM_ASSETS_DIR); }
    void TearDown() override { Platform::Backend::SetAssetRoot(""); }
};

TEST_F(FontTest, AssetPathsArePlainRelativeNames) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Names joined by single forward slashes pass. A leading or trailing slash, an empty part, a
    // "." or ".." part and a backslash each make a path fail, even where a valid folder comes
    // first, as in "fonts/../../x".
    const Case cases[] = {
        {"fonts/NotoSans-Game.ttf", true},
        {"a", true},
        {"a/b/c.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"fonts/../../x", false},
        {"a//b", false},
        {"a/./b", false},
        {"a/", false},
        {"a\\b", false},
        {"..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::Backend::IsSafeAssetPath(c.path), c.safe) << c.path;
    std::vector<unsigned char> bytes;
    std::string error;
    // The read itself must refuse such a path, not just the check above, and its error has to name
    // the path that was asked for.
    EXPECT_FALSE(Platform::Backend::ReadAsset("../CMakeLists.txt", bytes, error));
    EXPECT_NE(error.find("../CMakeLists.txt"), std::string::npos);
}

TEST_F(FontTest, LatinFaceCoversLatinVietnameseTurkishAndCyrillicButNotHangul) {
    Font f;
    std::string error;
    ASSERT_TRUE(f.Open("fonts/NotoSans-Game.ttf", 24, error)) << error;
    for (char32_t cp : {U'A', U'z', U'é', U'ệ', U'Đ', U'ơ', U'ğ', U'İ', U'ş', U'Ÿ', U'Ж', U'я', U'₫', U'…'})
        EXPECT_TRUE(f.HasGlyph(cp)) << static_cast<unsigned>(cp);
    EXPECT_FALSE(f.HasGlyph(U'한'));
    EXPECT_GT(f.LineHeight(), 24);
    EXPECT_GT(f.Measure("LONGARM").width, f.Measure("LONG").width);
    // Empty text is valid input and measures zero wide.
    EXPECT_EQ(f.Measure("").width, 0);
}

TEST_F(FontTest, KoreanFaceCoversHangulAndVietnamese) {
    Font f;
    std::string error;
    ASSERT_TRUE(f.Open("fonts/NotoSansCJKKR-Game.otf", 24, error)) << error;
    // U+AC00 and U+D7A3 are the first and last precomposed Hangul syllables, so both ends of that
    // block are probed along with two from its middle.
    for (char32_t cp : {U'A', U'ệ', U'Ж', U'가', U'한', U'힣', U'설'})
        EXPECT_TRUE(f.HasGlyph(cp)) << static_cast<unsigned>(cp);
}

TEST_F(FontTest, OpenFailsClearlyOnBadInput) {
    struct Case {
        const char* path;
        int size;
    };
    // Three bad paths at a good size, then a good path at size 0, so the size must be refused on
    // its own account.
    const Case cases[] = {{"fonts/missing.ttf", 24},
                          {"../assets/fonts/NotoSans-Game.ttf", 24},
                          {"fonts/OFL.txt", 24},
                          {"fonts/NotoSans-Game.ttf", 0}};
    for (const Case& c : cases) {
        Font f;
        std::string error;
        EXPECT_FALSE(f.Open(c.path, c.size, error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
        EXPECT_FALSE(f.IsOpen());
        // Asking a font that failed to open for a glyph must answer false.
        EXPECT_FALSE(f.HasGlyph(U'A'));
    }
}

TEST_F(FontTest, SetSizeScalesTheText) {
    Font f;
    std::string error;
    ASSERT_TRUE(f.Open("fonts/NotoSans-Game.ttf", 20, error)) << error;
    int small = f.Measure("Steal").width;
    ASSERT_TRUE(f.SetSize(40));
    EXPECT_EQ(f.Size(), 40);
    // Doubling the size should roughly double the width. Asking only for more than one and a half
    // times leaves room for rounding: a width of 50 at size 20 must exceed 75 at size 40.
    EXPECT_GT(f.Measure("Steal").width, small * 3 / 2);
    EXPECT_FALSE(f.SetSize(0));
    // A refused size leaves the previous one in force.
    EXPECT_EQ(f.Size(), 40);
}

}  // namespace
