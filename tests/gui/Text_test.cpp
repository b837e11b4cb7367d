// Texts render UTF-8 with the game's fonts, re-render only on change, wrap and align in their rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "UiFixture.h"
#include "platform/gui/Text.h"
#include "platform/gui/backend/UITexture.h"
#include "platform/render/Font.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

using namespace UiTest;

namespace {

// Pixels of the rendered text with any coverage.
int InkedPixels(const Text& t) {
    const SDL_Surface* s = t.texture()->surface;
    // A text without a surface counts as no ink, which makes the coverage checks fail instead of
    // crash.
    if (!s) return 0;
    int n = 0;
    // Converting to ARGB8888 puts alpha in the top byte whatever format the text was rendered in.
    // SDL takes a non-const source, hence the cast, and returns a new surface that has to be freed
    // here.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(s), SDL_PIXELFORMAT_ARGB8888, 0);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            // Rows may be padded, so the step from row to row is the pitch in bytes divided by 4,
            // not the width.
            Uint32 v = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
            // Alpha of 64 or less, about a quarter, is left out so that faint antialiased edges do
            // not count as ink.
            if ((v >> 24) > 64) ++n;
        }
    SDL_FreeSurface(argb);
    return n;
}

// Code points of a UTF-8 string (valid input assumed: the test strings are ours).
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte alone gives the length. A continuation byte (0x80 to 0xBF) would be taken
        // for a two-byte lead, which is why the input must be valid.
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. For E1 BB 99, E1 gives 1, then (1 << 6) | 0x3B = 0x7B, then (0x7B << 6) | 0x19 =
        // U+1ED9.
        char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Gives each test one 600 x 200 label in the middle of the canvas, already laid out, with font
// paths resolved under the game's asset directory.
class TextTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
        text = AddWith<Text>("label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200}});
        canvas->Layout();
    }
    // The asset root is shared state outside the fixture, so it is replaced here, after the base
    // class has finished its own teardown.
    void TearDown() override {
        UiFixture::TearDown();
        Backend::SetAssetRoot("");
    }
    Text* text = nullptr;
};

}  // namespace

// Checks coverage twice: the font opened here only answers HasGlyph, while the pixels come from
// the label through its own font setting, which stays at its default.
TEST_F(TextTest, VietnameseAndHangulRenderWithTheCjkFont) {
    Font cjk;
    std::string error;
    ASSERT_TRUE(cjk.Open("fonts/NotoSansCJKKR-Game.otf", 40, error)) << error;
    for (const std::string sample : {"Cấp độ", "ĐẶT LẠI ỨNG DỤNG", "설정 음악 소리 진동 언어"}) {
        SCOPED_TRACE(sample);
        // The cast makes the failure message show the code point as a hexadecimal number.
        for (char32_t cp : Decode(sample)) EXPECT_TRUE(cjk.HasGlyph(cp)) << "U+" << std::hex << int(cp);
        text->text = sample;
        // Refresh renders directly, without a mesh. The ink limit below counts code points, not
        // bytes, and includes spaces: six code points need more than 240 pixels.
        ASSERT_TRUE(text->Refresh());
        // Every glyph leaves ink: a blank for a missing glyph would show as too few pixels.
        EXPECT_GT(InkedPixels(*text), 40 * static_cast<int>(Decode(sample).size()));
        EXPECT_GT(text->renderedSize().x, 40.0f);
    }
}

// Changes one input at a time and reads renderCount after each, so a wrong count points at the
// input that caused it.
TEST_F(TextTest, RendersAgainOnlyWhenTextSizeOrWidthChange) {
    text->text = "Level 1";
    UIMesh mesh;
    text->PopulateMesh(mesh, 1.0f);
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(text->renderCount(), 1);
    text->color = {1, 0, 0, 1};  // colour is a tint: no new pixels
    // Scaling the transform only stretches the quad, so the pixels are kept just as with the
    // colour.
    text->transform().SetLocalScale({1.2f, 1.2f, 1});
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(text->renderCount(), 1);
    text->text = "Level 2";
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(text->renderCount(), 2);
    text->fontSize = 60;
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(text->renderCount(), 3);
    // Matched by height, the scale becomes 2400 / 1920 = 1.25. That is the ratio of surface pixels
    // to canvas units expected at the end.
    Screen::height = 2400;  // the canvas scale changes with a taller screen matched by height
    scaler->matchWidthOrHeight = 1.0f;
    canvas->Layout();
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(text->renderCount(), 4);
    // Drawn at the same canvas size, from more pixels.
    EXPECT_NEAR(text->texture()->surface->h / text->renderedSize().y, 1.25f, 1e-4f);
}

TEST_F(TextTest, ATextDrawnBeforeComesFromTheRasterCacheWithoutRendering) {
    // The process id keeps test runs in parallel apart, and clearing the directory first
    // guarantees that the first text really has to be rendered.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("longarm_text_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Backend::Textures().SetRasterCache(dir.string());
    text->text = "LONGARM";
    text->fontSize = 120;
    UIMesh mesh;
    text->PopulateMesh(mesh, 1.0f);
    ASSERT_EQ(text->renderCount(), 1);
    // Another text of the same font, size, width, alignment and words: the same pixels, not rendered.
    auto* again = AddWith<Text>("again", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {600, 200}});
    // Only the position differs from the first text, and the position has no influence on the
    // pixels.
    again->text = "LONGARM";
    again->fontSize = 120;
    canvas->Layout();
    again->PopulateMesh(mesh, 1.0f);
    // The count belongs to each text, so 0 together with a surface shows that the pixels came from
    // the cache.
    EXPECT_EQ(again->renderCount(), 0);
    ASSERT_NE(again->texture()->surface, nullptr);
    EXPECT_EQ(again->texture()->surface->w, text->texture()->surface->w);
    EXPECT_EQ(again->texture()->surface->h, text->texture()->surface->h);
    EXPECT_EQ(InkedPixels(*again), InkedPixels(*text));
    EXPECT_EQ(again->renderedSize().x, text->renderedSize().x);
    // Other words, or another alignment, are rendered.
    again->text = "LONGARM!";
    again->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(again->renderCount(), 1);
    again->text = "LONGARM";
    // The words are back to the cached ones, so the alignment alone must cause this second render.
    again->alignment = Text::Alignment::UpperLeft;
    again->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(again->renderCount(), 2);
    // The cache is pointed away from the directory before the directory is deleted.
    Backend::Textures().SetRasterCache("");
    std::filesystem::remove_all(dir);
}

TEST_F(TextTest, WrapsAtTheRectangleWidth) {
    text->text = "Good job, troublemaker! Try harder next time";
    text->bestFit = false;  // overflowing on purpose
    text->wrap = false;
    ASSERT_TRUE(text->Refresh());
    // Kept now because the next Refresh replaces renderedSize.
    float oneLine = text->renderedSize().y;
    EXPECT_GT(text->renderedSize().x, 600.0f);
    text->wrap = true;
    ASSERT_TRUE(text->Refresh());
    EXPECT_LE(text->renderedSize().x, 600.0f);
    // More than 1.5 line heights can only mean a second line, without tying the test to the font's
    // exact line spacing.
    EXPECT_GT(text->renderedSize().y, 1.5f * oneLine);
}

// Shrinking and fitting are separate outcomes: the last case shrinks, but its minimum of 36 stops
// it while it is still wider than the box.
TEST_F(TextTest, BestFitShrinksATextToItsBoxAndNeverBelowTheMinimum) {
    // The box is 600 x 200 canvas units, the text 40 units tall at first.
    struct Case {
        const char* text;
        bool wrap;
        int fontSize, minSize;
        bool shrinks, fits;
    } cases[] = {
        {"SPIELEN", false, 40, 0, false, true},                                     // fits as it is
        {"LEVEL NICHT GESCHAFFT LEVEL NICHT GESCHAFFT", false, 40, 0, true, true},  // one line, narrower
        {"ÜBERSPRINGEN ÜBERSPRINGEN", false, 60, 0, true, true},
        {"Good job, troublemaker! Try harder next time, and again, and again, and again", true, 70, 0, true,
         true},
        {"LEVEL NICHT GESCHAFFT LEVEL NICHT GESCHAFFT LEVEL NICHT GESCHAFFT", false, 40, 36, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->text = c.text;
        text->wrap = c.wrap;
        text->fontSize = c.fontSize;
        text->minSize = c.minSize;
        ASSERT_TRUE(text->Refresh());
        const float full = static_cast<float>(c.fontSize);  // canvas and output pixels agree here
        const float drawn = static_cast<float>(text->drawnPixelSize());
        if (c.shrinks) {
            EXPECT_LT(drawn, full);
        } else {
            EXPECT_FLOAT_EQ(drawn, full);
        }
        // With minSize 0 the floor is 0.6 of the font size: 24 for 40, 42 for 70. A positive
        // minSize replaces it, as 36 does in the last case. The half unit below leaves room for
        // rounding.
        const float floor = c.minSize > 0 ? static_cast<float>(c.minSize) : 0.6f * full;
        EXPECT_GE(drawn, floor - 0.5f);  // a readable minimum
        const Vector2 size = text->renderedSize();
        // Compared with the flag rather than just expected true, so the last case has to overflow.
        // Half a unit of slack absorbs rounding.
        EXPECT_EQ(size.x <= 600.5f && size.y <= 200.5f, c.fits) << size.x << " x " << size.y;
    }
}

TEST_F(TextTest, AlignmentPlacesTheTextInsideItsRectangle) {
    text->text = "OK";
    struct Case {
        Text::Alignment alignment;
        bool left, right, top, bottom;  // which rectangle edges the text touches
    };
    const Case cases[] = {
        {Text::Alignment::UpperLeft, true, false, true, false},
        {Text::Alignment::MiddleCenter, false, false, false, false},
        {Text::Alignment::LowerRight, false, true, false, true},
    };
    // The rectangle spans screen x 240..840, y 860..1060.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text->alignment = c.alignment;
        UIMesh mesh;
        text->PopulateMesh(mesh, 1.0f);
        // Has to stop the test on failure, since corners 0 and 2 are read next.
        ASSERT_EQ(mesh.vertices.size(), 4u);
        // Opposite corners of the quad, lower left and upper right, with y pointing up.
        Vector2 lo = mesh.vertices[0].position, hi = mesh.vertices[2].position;
        // Comparing against the flag tests both directions: UpperLeft must have lo.x at 240 and
        // hi.y at 1060, and must also stay off the right and bottom edges.
        EXPECT_EQ(lo.x == 240.0f, c.left);
        EXPECT_EQ(hi.x == 840.0f, c.right);
        EXPECT_EQ(hi.y == 1060.0f, c.top);
        EXPECT_EQ(lo.y == 860.0f, c.bottom);
        EXPECT_EQ(mesh.texture, text->texture());
    }
}

TEST_F(TextTest, EmptyTextOrMissingFontDrawsNothing) {
    UIMesh mesh;
    text->text = "";
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_TRUE(mesh.vertices.empty());
    // Real words again, so an empty mesh can now only come from the font.
    text->text = "hello";
    text->font = "fonts/none.ttf";
    text->PopulateMesh(mesh, 1.0f);
    EXPECT_TRUE(mesh.vertices.empty());
    text->font = "../outside.ttf";  // not a plain asset path
    EXPECT_FALSE(text->Refresh());
}
