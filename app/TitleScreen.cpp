/*
 * Paints a night-time city title picture from code, back to front: sky, stars, moon, two rows of
 * buildings, then the texts. Load opens the font and renders the texts, so it has to come before
 * Draw; Draw repaints the whole picture on each call and renders the texts anew when the display's
 * scale has changed. Positions are laid out on a 1080 x 1920 area. The scenery is drawn from fixed
 * seeds, so the same elapsed time gives the same picture.
 */
#include "TitleScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Log.h"

namespace App {

using Platform::Color;
using Platform::Display;
using Platform::Rect;
using Platform::Vector2;

namespace {

constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;

// Small deterministic generator: the skyline is the same on every run and in every screenshot.
struct Lcg {
    uint32_t state;
    float Next() {
        // Unsigned overflow is intended: it wraps at 2^32, the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // A float holds the upper 24 bits exactly, so dividing by 2^24 gives values from 0 up to,
        // but never reaching, 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

void DrawStars(Display& display) {
    Lcg rng{7u};
    for (int i = 0; i < 70; ++i) {
        // Stars keep to the upper 55 percent, so y stays below 1056. Each star takes its numbers
        // in a set order; an extra draw would move all the later ones.
        float x = rng.Next() * kWidth, y = rng.Next() * kHeight * 0.55f;
        float size = 3.0f + rng.Next() * 4.0f;
        float a = 0.35f + rng.Next() * 0.6f;
        display.FillRect({x, y, size, size}, {0.95f, 0.93f, 1.0f, a});
    }
}

void DrawSkyline(Display& display, uint32_t seed, float base, float minH, float maxH, Color wall,
                 float windowChance, double seconds) {
    // Walls and windows are gathered by colour and filled in a few calls.
    static constexpr Color kLit[3] = {
        {1.0f, 0.80f, 0.38f, 1.0f}, {1.0f, 0.86f, 0.50f, 1.0f}, {0.98f, 0.72f, 0.36f, 1.0f}};
    std::vector<Rect> walls;
    std::vector<Rect> windows[3];
    Lcg rng{seed};
    float x = -20.0f;
    while (x < kWidth) {
        float w = 90.0f + rng.Next() * 110.0f;
        float h = minH + rng.Next() * (maxH - minH);
        // Base 1500 with heights from 320 to 760 puts the roofs between 740 and 1180. The wall
        // itself runs on to the bottom of the picture.
        float top = base - h;
        walls.push_back({x, top, w, kHeight - top});
        if (rng.Next() < 0.3f) walls.push_back({x + w * 0.3f, top - 28.0f, w * 0.18f, 28.0f});  // roof box
        for (float wy = top + 26.0f; wy < kHeight - 20.0f; wy += 46.0f) {
            // A wall 90 wide gets columns at offsets 16 and 50; the next, at 84, would cross the
            // right margin.
            for (float wx = x + 16.0f; wx + 18.0f < x + w - 10.0f; wx += 34.0f) {
                float roll = rng.Next();
                if (roll > windowChance) continue;
                // A few windows switch off and on, slowly.
                bool flicker = roll < windowChance * 0.06f;
                if (flicker && std::fmod(seconds + roll * 40.0, 6.0) < 1.5) continue;
                int tone = static_cast<int>(rng.Next() * 3.0f) % 3;
                windows[tone].push_back({wx, wy, 16.0f, 24.0f});
            }
        }
        x += w + 6.0f + rng.Next() * 24.0f;
    }
    // The walls go first, or they would cover their own windows.
    display.FillRects(walls.data(), static_cast<int>(walls.size()), wall);
    for (int i = 0; i < 3; ++i)
        display.FillRects(windows[i].data(), static_cast<int>(windows[i].size()), kLit[i]);
}

}  // namespace

bool TitleScreen::Load(Display& display, std::string& error) {
    // The 16 is only a starting size; RenderTexts sets the real ones before it makes a text.
    if (!font_.Open("fonts/NotoSans-Game.ttf", 16, error)) return false;
    return RenderTexts(display, error);
}

// The texts are rendered at the output's pixel size, so they stay sharp at any window size.
bool TitleScreen::RenderTexts(Display& display, std::string& error) {
    // Stored before anything can fail, so a failed rendering is not repeated on every Draw but
    // waits for the next change of scale.
    scale_ = display.Scale();
    // At scale 0.5 the title is 95 pixels and the tagline 27. The lower bound keeps a tiny window
    // from asking for size 0.
    int titlePixels = std::max(1, static_cast<int>(std::lround(190.0f * scale_)));
    int taglinePixels = std::max(1, static_cast<int>(std::lround(54.0f * scale_)));
    if (!font_.SetSize(titlePixels)) {
        error = "title: cannot size the font";
        return false;
    }
    if (!title_.Set(display, font_, "LONGARM", {1.0f, 0.82f, 0.30f, 1.0f}, error) ||
        !shadow_.Set(display, font_, "LONGARM", {0.0f, 0.0f, 0.0f, 0.55f}, error))
        return false;
    // One font serves all the texts, so it is resized only after the title and its shadow are
    // made.
    if (!font_.SetSize(taglinePixels)) {
        error = "title: cannot size the font";
        return false;
    }
    return tagline_.Set(display, font_, "Stretch. Sneak. Steal.", {0.92f, 0.90f, 1.0f, 0.9f}, error);
}

void TitleScreen::Unload() {
    title_.Clear();
    shadow_.Clear();
    tagline_.Clear();
    font_.Close();
}

void TitleScreen::Draw(Display& display, double seconds) {
    // Changes within one percent are ignored: at scale 0.5 the texts are kept until it moves by
    // more than 0.005.
    if (std::fabs(display.Scale() - scale_) > 0.01f * scale_) {
        std::string error;
        if (!RenderTexts(display, error)) Platform::Log::Warn(error);
    }
    display.Clear({0.02f, 0.03f, 0.09f, 1.0f});
    display.FillVerticalGradient({0, 0, kWidth, kHeight * 0.62f}, {0.03f, 0.05f, 0.16f, 1.0f},
                                 {0.25f, 0.14f, 0.36f, 1.0f});
    // Begins with the colour the upper gradient ends in, so no seam shows where they meet.
    display.FillVerticalGradient({0, kHeight * 0.62f, kWidth, kHeight * 0.38f}, {0.25f, 0.14f, 0.36f, 1.0f},
                                 {0.10f, 0.06f, 0.17f, 1.0f});
    DrawStars(display);

    Vector2 moon{790.0f, 330.0f};
    // The faint, wide glow comes before the disc, which then covers its middle.
    display.FillCircle(moon, 230.0f, {1.0f, 0.95f, 0.75f, 0.10f}, 160.0f);
    display.FillCircle(moon, 118.0f, {0.99f, 0.95f, 0.80f, 1.0f}, 3.0f);
    display.FillCircle({moon.x + 30.0f, moon.y - 25.0f}, 22.0f, {0.90f, 0.85f, 0.70f, 0.55f}, 6.0f);
    display.FillCircle({moon.x - 40.0f, moon.y + 35.0f}, 14.0f, {0.90f, 0.85f, 0.70f, 0.5f}, 4.0f);

    // The farther, lighter row goes first so that the darker one, with roofs between 1200 and
    // 1540, stands in front.
    DrawSkyline(display, 21u, 1500.0f, 320.0f, 760.0f, {0.16f, 0.11f, 0.27f, 1.0f}, 0.22f, seconds);
    DrawSkyline(display, 5u, 1720.0f, 180.0f, 520.0f, {0.07f, 0.05f, 0.13f, 1.0f}, 0.32f, seconds);
    // Goes from clear to opaque over the last 220 units, so the feet of both rows sink into the
    // dark.
    display.FillVerticalGradient({0, 1700.0f, kWidth, 220.0f}, {0.03f, 0.02f, 0.06f, 0.0f},
                                 {0.03f, 0.02f, 0.06f, 1.0f});

    Vector2 titleAt{kWidth * 0.5f, 760.0f};
    // Drawn before the title, which then leaves only the edge to the right and below in view.
    shadow_.DrawCentred(display, {titleAt.x + 8.0f, titleAt.y + 10.0f});
    title_.DrawCentred(display, titleAt);
    tagline_.DrawCentred(display, {kWidth * 0.5f, 900.0f});
}

}  // namespace App
