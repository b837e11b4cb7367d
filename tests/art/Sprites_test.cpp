// The shipped SVG sprites and icons as SDL_image's nanosvg rasterises them: every file draws visible,
// varied pixels, uses only what that rasteriser draws, stays inside its frame, tiles without a seam
// where it is meant to tile, and is described in the folder's README.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSprites = fs::path(LONGARM_ASSETS_DIR) / "sprites";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The art repeated edge to edge by the game; `xy` tiles both ways, otherwise along x only.
struct TileRule {
    const char* name;
    bool xy;
};
constexpr TileRule kTiles[] = {
    {"arm_inner", false},    {"arm_outline", false}, {"enemy_laser", false},
    {"enemy_spikes", false}, {"wall_brick", true},   {"wall_glass", true},
};
// Art that is meant to reach its edges: tiles, full-screen backdrops and the stretched glow frame.
const std::set<std::string> kFullBleed = {
    "arm_inner",      "arm_outline",     "enemy_laser",    "enemy_spikes",         "wall_brick",
    "wall_glass",     "bg_room",         "ui_bg_home",     "ui_bg_home_halloween", "ui_card_top",
    "ui_card_bottom", "barrier_outline", "bg_room_middle", "bg_room_top",          "bg_room_bottom",
    "bg_room_left",   "bg_room_right",   "event_night"};
// Cut from bg_room.svg by tools/make_backdrop_parts.sh: the margins are plain wall and floor by design.
const std::set<std::string> kPlainParts = {"bg_room_top", "bg_room_bottom", "bg_room_left", "bg_room_right"};

std::vector<fs::path> SvgFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".svg") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every piece of `text` that starts with `open` and ends before the next `close`, without both.
std::vector<std::string> Between(const std::string& text, const std::string& open, char close) {
    std::vector<std::string> pieces;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t start = at + open.size();
        size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        pieces.push_back(text.substr(start, end - start));
    }
    return pieces;
}

// The value of attribute `name` in an element's attribute text, or nullopt.
std::optional<std::string> Attribute(const std::string& attrs, const std::string& name) {
    std::string key = " " + name + "=\"";
    size_t at = attrs.find(key);
    if (at == std::string::npos) return std::nullopt;
    size_t start = at + key.size();
    return attrs.substr(start, attrs.find('"', start) - start);
}

// RGBA32 pixels of an SVG file or text, fitted into w x h with the aspect kept.
Surface Rasterise(SDL_RWops* rw, int w, int h) {
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    Surface rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(s);
    return rgba;
}
Surface RasteriseFile(const fs::path& p, int w, int h) {
    return Rasterise(SDL_RWFromFile(p.string().c_str(), "rb"), w, h);
}
Surface RasteriseText(const std::string& svg, int w, int h) {
    return Rasterise(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), w, h);
}

struct Rgba {
    int r, g, b, a;
};
Rgba At(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
// Alpha-weighted colour distance, so fully transparent pixels of any colour count as equal.
int Distance(Rgba a, Rgba b) {
    auto ch = [](int c, int alpha) { return c * alpha / 255; };
    return std::max({std::abs(ch(a.r, a.a) - ch(b.r, b.a)), std::abs(ch(a.g, a.a) - ch(b.g, b.a)),
                     std::abs(ch(a.b, a.a) - ch(b.b, b.a)), std::abs(a.a - b.a)});
}

// Mean difference between two columns (alongX) or two rows of the art.
double LineDifference(const SDL_Surface* s, bool alongX, int a, int b) {
    int n = alongX ? s->h : s->w;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += alongX ? Distance(At(s, a, i), At(s, b, i)) : Distance(At(s, i, a), At(s, i, b));
    return sum / n;
}

// How much more the last and first columns (alongX) or rows differ than neighbouring lines inside
// the art do: about 0 for art that repeats without a seam.
double SeamScore(const SDL_Surface* s, bool alongX) {
    int n = alongX ? s->w : s->h;
    double inside = 0;
    for (int i = 0; i + 1 < n; ++i) inside += LineDifference(s, alongX, i, i + 1);
    inside /= n - 1;
    return LineDifference(s, alongX, n - 1, 0) - 2 * inside;
}

class ArtTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(ArtTest, TheSetHoldsEverySpriteTheGameDraws) {
    const char* names[] = {"thief_body",       "thief_happy",     "thief_sad",        "arm_inner",
                           "arm_outline",      "hand_default",    "hand_grab",        "reward_diamond",
                           "reward_money_bag", "reward_gold_bar", "reward_cake",      "enemy_guard",
                           "enemy_dog",        "enemy_laser",     "enemy_spikes",     "enemy_camera",
                           "wall_brick",       "wall_glass",      "wall_round",       "barrier_outline",
                           "bg_room",          "speech_bubble",   "hint_dot",         "star",
                           "confetti_piece",   "spark",           "ui_button_green",  "ui_button_yellow",
                           "ui_button_blue",   "ui_panel",        "ui_bg_home",       "ui_logo",
                           "ui_level_locked",  "ui_level_open",   "ui_level_current", "ui_coin",
                           "enemy_cactus",     "enemy_piranha",   "enemy_alligator",  "prop_boxing_glove",
                           "prop_door",        "prop_smoke",      "prop_water",       "skin_thorn",
                           "skin_noel",        "skin_robot",      "skin_chopstick",   "skin_crab",
                           "skin_hook",        "skin_chickenLeg", "skin_bone",        "skin_zombie",
                           "skin_ironMan"};
    for (const char* n : names) EXPECT_TRUE(fs::is_regular_file(kSprites / (std::string(n) + ".svg"))) << n;
    const char* icons[] = {"player-play",
                           "settings",
                           "music",
                           "volume",
                           "volume-off",
                           "device-mobile-vibration",
                           "world",
                           "lock",
                           "coin",
                           "arrow-back-up",
                           "arrow-left",
                           "bulb",
                           "player-skip-forward",
                           "home",
                           "layout-grid",
                           "shopping-bag",
                           "star",
                           "x",
                           "eye",
                           "eye-off",
                           "video"};
    for (const char* n : icons)
        EXPECT_TRUE(fs::is_regular_file(kSprites / "icons" / (std::string(n) + ".svg"))) << n;
}

TEST_F(ArtTest, EverySvgDrawsVisibleVariedPixels) {
    auto files = SvgFiles(kSprites);
    ASSERT_GE(files.size(), 50u);
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        Surface s = RasteriseFile(f, 256, 256);
        ASSERT_TRUE(s) << SDL_GetError();
        EXPECT_EQ(std::max(s->w, s->h), 256);  // fitted into the box, aspect kept
        int visible = 0;
        bool varied = false;
        Rgba first = At(s.get(), 0, 0);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Rgba p = At(s.get(), x, y);
                if (p.a > 16) ++visible;
                if (Distance(p, first) > 8) varied = true;
            }
        // Icons are thin strokes; sprites are solid shapes.
        double share = f.parent_path().filename() == "icons" ? 0.02 : 0.05;
        EXPECT_GT(visible, share * s->w * s->h);
        if (!kPlainParts.count(f.stem().string())) {
            EXPECT_TRUE(varied);
        }
    }
}

TEST_F(ArtTest, EverySvgUsesOnlyWhatTheRasteriserDraws) {
    // nanosvg ignores these (clip, filter, mask, text, patterns, reuse, CSS, external images).
    const char* ignored[] = {
        "<text", "<clippath", "clip-path", "<mask",  "mask=", "<filter",        "filter=",     "<pattern",
        "<use",  "<symbol",   "<image",    "<style", "href",  "<foreignobject", "currentcolor"};
    for (const auto& f : SvgFiles(kSprites)) {
        SCOPED_TRACE(f.string());
        std::string text = ReadText(f);
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (const char* word : ignored) EXPECT_EQ(lower.find(word), std::string::npos) << word;
        EXPECT_NE(text.find("viewBox=\""), std::string::npos);
        // Gradients in bounding-box units come out flat unless written in percent.
        std::vector<std::string> gradients = Between(text, "<linearGradient", '>');
        for (const auto& g : Between(text, "<radialGradient", '>')) gradients.push_back(g);
        for (const auto& attrs : gradients) {
            if (attrs.find("userSpaceOnUse") != std::string::npos) continue;
            for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
                std::string value = Attribute(attrs, name).value_or("0%");
                EXPECT_TRUE(!value.empty() && value.back() == '%') << name << " in" << attrs;
            }
        }
        // A fill that names a missing gradient draws nothing at all.
        for (const auto& id : Between(text, "url(#", ')'))
            EXPECT_NE(text.find("id=\"" + id + "\""), std::string::npos) << id;
    }
}

TEST_F(ArtTest, ArtStaysInsideItsFrame) {
    // A stroke cut by the frame shows as opaque pixels on the outermost ring.
    for (const auto& f : SvgFiles(kSprites)) {
        if (kFullBleed.count(f.stem().string())) continue;
        SCOPED_TRACE(f.string());
        Surface s = RasteriseFile(f, 256, 256);
        ASSERT_TRUE(s);
        int worst = 0;
        for (int x = 0; x < s->w; ++x)
            worst = std::max({worst, At(s.get(), x, 0).a, At(s.get(), x, s->h - 1).a});
        for (int y = 0; y < s->h; ++y)
            worst = std::max({worst, At(s.get(), 0, y).a, At(s.get(), s->w - 1, y).a});
        EXPECT_LE(worst, 24);
    }
}

TEST_F(ArtTest, TheSeamScoreFindsASeam) {
    // A left-to-right ramp does not tile: its first and last columns differ.
    std::string ramp =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">
        <defs><linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="0%">
        <stop offset="0%" stop-color="#ffffff"/><stop offset="100%" stop-color="#404040"/></linearGradient></defs>
        <rect x="-4" y="-4" width="72" height="40" fill="url(#g)"/></svg>)svg";
    Surface s = RasteriseText(ramp, 128, 64);
    ASSERT_TRUE(s);
    EXPECT_GT(SeamScore(s.get(), true), 100);
    EXPECT_LT(SeamScore(s.get(), false), 1);
}

TEST_F(ArtTest, TilesMeetThemselvesWithoutASeam) {
    for (const TileRule& t : kTiles) {
        SCOPED_TRACE(t.name);
        fs::path f = kSprites / (std::string(t.name) + ".svg");
        // At twice and at an odd fraction of the natural size, as the game rasterises tiles.
        for (double scale : {2.0, 0.75}) {
            Surface natural = RasteriseFile(f, 0, 0);
            ASSERT_TRUE(natural);
            int w = static_cast<int>(std::lround(natural->w * scale));
            Surface s = RasteriseFile(f, w, w * natural->h / natural->w);
            ASSERT_TRUE(s);
            EXPECT_LT(SeamScore(s.get(), true), 4) << "scale " << scale;
            if (t.xy) {
                EXPECT_LT(SeamScore(s.get(), false), 4) << "scale " << scale;
            }
            // Edge pixels are as solid as the rest: no see-through line where two tiles meet.
            int edgeAlpha = 255, innerAlpha = 0;
            for (int y = 0; y < s->h; ++y) {
                edgeAlpha = std::min({edgeAlpha, At(s.get(), 0, y).a, At(s.get(), s->w - 1, y).a});
                innerAlpha = std::max(innerAlpha, At(s.get(), s->w / 2, y).a);
            }
            if (t.xy)
                for (int x = 0; x < s->w; ++x)
                    edgeAlpha = std::min({edgeAlpha, At(s.get(), x, 0).a, At(s.get(), x, s->h - 1).a});
            if (innerAlpha == 255 && t.xy) {
                EXPECT_EQ(edgeAlpha, 255);
            }
        }
    }
}

TEST_F(ArtTest, BackdropsArePortraitNineBySixteen) {
    for (const char* n : {"bg_room", "ui_bg_home"}) {
        SCOPED_TRACE(n);
        Surface s = RasteriseFile(kSprites / (std::string(n) + ".svg"), 1080, 1920);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, 1080);
        EXPECT_EQ(s->h, 1920);
        for (int y = 0; y < s->h; y += 7)
            for (int x : {0, s->w - 1}) ASSERT_EQ(At(s.get(), x, y).a, 255) << x << "," << y;
    }
}

TEST_F(ArtTest, IconsAreWhiteSoTheGameCanTintThem) {
    auto icons = SvgFiles(kSprites / "icons");
    ASSERT_FALSE(icons.empty());
    for (const auto& f : icons) {
        SCOPED_TRACE(f.string());
        Surface s = RasteriseFile(f, 96, 96);
        ASSERT_TRUE(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Rgba p = At(s.get(), x, y);
                if (p.a > 8) {
                    ASSERT_TRUE(p.r >= 240 && p.g >= 240 && p.b >= 240) << x << "," << y;
                }
            }
    }
    std::string license = ReadText(kSprites / "icons" / "LICENSE");
    EXPECT_NE(license.find("MIT License"), std::string::npos);
    EXPECT_NE(license.find("Permission is hereby granted"), std::string::npos);
}

TEST_F(ArtTest, TheReadmeDescribesEverySpriteAndOnlyRealOnes) {
    std::string readme = ReadText(kSprites / "README.md");
    ASSERT_FALSE(readme.empty());
    for (const auto& f : SvgFiles(kSprites)) {
        if (f.parent_path() != kSprites) continue;  // icons are listed by the fetch script
        std::string quoted = f.filename().string();
        quoted.insert(quoted.begin(), '`');
        quoted.push_back('`');
        EXPECT_NE(readme.find(quoted), std::string::npos) << quoted;
    }
    // Every `name.svg` the README quotes is a real file.
    for (const auto& quoted : Between(readme, "`", '`')) {
        if (quoted.size() < 5 || quoted.compare(quoted.size() - 4, 4, ".svg") != 0) continue;
        if (quoted.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") != std::string::npos) continue;
        EXPECT_TRUE(fs::is_regular_file(kSprites / quoted)) << quoted;
    }
}

}  // namespace
