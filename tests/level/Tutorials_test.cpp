// The first levels' tutorials in a real level: the pointer and its growing guide line, the reset, the end
// when the round leaves play, no tutorial in a challenge, and the first hint switching off the hand image.
#include <string>

#include "LevelWorld.h"
#include "level/HintController.h"
#include "level/TutorialMap0.h"
#include "level/TutorialMap1.h"
#include "level/TutorialMap2.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SpriteRenderer.h"

using namespace LevelTest;
using Platform::GameObject;

namespace {

// The pivot on the left edge makes a growing width extend to the right only. The width starts at
// 1, a value the tests use to tell an untouched line from one a tutorial has reset.
const char* kLine =
    R"({"type": "SpriteRenderer", "fields": {"size": [1, %H], "drawMode": 2, "pivot": [0, 0.5]}})";

// Fills in the height and ends with the comma that children of the map root need. std::to_string
// writes fixed decimals, such as 0.250000, which JSON accepts.
std::string Line(const std::string& name, Vector2 at, float height) {
    std::string line = kLine;
    line.replace(line.find("%H"), 2, std::to_string(height));
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + R"(], "components": [)" + line + "]},";
}

// Short names over the fixture's helpers. Sprite() requires the named object to carry a
// SpriteRenderer, because the component is dereferenced directly.
class Tutorials : public LevelWorld {
  protected:
    void Play(const std::string& extra) { PlayWith(extra); }
    GameObject& Object(const std::string& name) const { return InMap(name); }
    Platform::SpriteRenderer& Sprite(const std::string& name) const {
        return *Object(name).GetComponent<Platform::SpriteRenderer>();
    }
};

// A pointer sliding from (0, -2) to (1.2, -2) along a line 1.2 long.
const std::string kMap0 = Line("Line", {0, -2}, 0.25f) +
                          R"({"name": "Pointer", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Target", "position": [1.2, -2]},
    {"name": "Tutorial", "components": [{"type": "TutorialMap0", "fields": {
        "sprLine": "Map/Line", "sprHand": "Map/Pointer", "nextHandPos": "Map/Target", "nextSize": 1.2}}]},)";

}  // namespace

TEST_F(Tutorials, ThePointerSlidesAlongTheGrowingLineThenBothStartAgain) {
    // A stale value is planted so that the checks below show it neither reaches mapIdTurnOn nor
    // survives the start.
    Platform::Prefs::SetInt("Tutorial_0_Android_MapIdOn", 7);
    ASSERT_NO_FATAL_FAILURE(Play(kMap0));
    auto& tutorial = *Object("Tutorial").GetComponent<TutorialMap0>();
    EXPECT_EQ(tutorial.mapIdTurnOn, 0);  // whatever was stored
    EXPECT_FALSE(Platform::Prefs::HasKey("Tutorial_0_Android_MapIdOn"));
    // Step by step the line widens by 0.04 and the pointer follows it, never past its target.
    float last = Sprite("Line").size.x;
    int steps = 0;
    // The frame cap ends the loop if the line stops growing, and the tolerance absorbs the
    // rounding of repeated float additions.
    for (int f = 0; f < 200 && Sprite("Line").size.x < 1.2f - 1e-4f; ++f) {
        Frames(1);
        const float width = Sprite("Line").size.x;
        // The width need not change on each frame, so frames without a step are left out of the
        // count.
        if (width != last) {
            EXPECT_NEAR(width - last, 0.04f, 1e-4f);
            ++steps;
            last = width;
        }
        // Measured from the map root, so the check holds wherever the map is placed. The line
        // starts at x = 0 in the map, which makes its width equal to the pointer's expected x.
        EXPECT_NEAR(Object("Pointer").transform().position().x - map().transform().position().x,
                    std::min(width, 1.2f), 1e-3f);
    }
    // 1.2 / 0.04 = 30, which holds only if growth began at zero width and not at the scene's width
    // of 1.
    EXPECT_EQ(steps, 30);
    EXPECT_NEAR(Sprite("Line").size.y, 0.25f, 1e-6f);  // the height stays
    // 0.55 s is 33 frames: 30 for the rest and a few for the restart. The bound of 0.1 leaves room
    // for two new steps, 0.08.
    Seconds(0.55f);                                    // the half-second rest, then back to the start
    EXPECT_LT(Sprite("Line").size.x, 0.1f);
    EXPECT_LT(Object("Pointer").transform().position().x - map().transform().position().x, 0.1f);
}

TEST_F(Tutorials, APauseEndsTheTutorialForGood) {
    ASSERT_NO_FATAL_FAILURE(Play(kMap0));
    Frames(5);
    // The state is set directly, without opening a panel, so the tutorial has to notice the change
    // itself within one frame.
    gc().gameState = GameState::pause;  // a pop-up over the level
    Frames(1);
    EXPECT_FALSE(Object("Tutorial").activeSelf());
    gc().gameState = GameState::play;
    // Half a second back in play shows that the tutorial does not revive itself.
    Frames(30);
    EXPECT_FALSE(Object("Tutorial").activeSelf());
}

TEST_F(Tutorials, AChallengeLevelShowsNoTutorial) {
    std::string inactive = kMap0;
    // The tutorial must begin inactive, since the level starts before challengeMode is set and it
    // could otherwise run first. The 19 characters replaced include the trailing comma.
    inactive.replace(inactive.find(R"("name": "Tutorial",)"), 19, R"("name": "Tutorial", "active": false,)");
    ASSERT_NO_FATAL_FAILURE(Play(inactive));
    gc().challengeMode = true;
    Object("Tutorial").SetActive(true);
    Frames(2);
    EXPECT_FALSE(Object("Tutorial").activeSelf());
    EXPECT_EQ(Sprite("Line").size.x, 1.0f);  // untouched
}

// The two lines get different heights, 0.2 and 0.4, so that the final check can tell whose height
// the reset applies.
TEST_F(Tutorials, TutorialMap1WalksTheLinesInTurnAndResetsThemToTheLastHeight) {
    ASSERT_NO_FATAL_FAILURE(Play(Line("Line A", {0, -2}, 0.2f) + Line("Line B", {0.5, -2}, 0.4f) +
                                 R"({"name": "Pointer", "components": [{"type": "SpriteRenderer"}]},
        {"name": "A End", "position": [0.5, -2]}, {"name": "B End", "position": [1.0, -2]},
        {"name": "Tutorial", "components": [{"type": "TutorialMap1", "fields": {
            "sprLine": ["Map/Line A", "Map/Line B"], "sprHand": "Map/Pointer",
            "nextSize": [0.48, 0.48], "nextHandPos": ["Map/A End", "Map/B End"]}}]},)"));
    EXPECT_EQ(Object("Tutorial").GetComponent<TutorialMap1>()->mapIdTurnOn, 1);
    for (int f = 0; f < 60 && Sprite("Line A").size.x < 0.48f - 1e-4f; ++f) Frames(1);
    EXPECT_NEAR(Sprite("Line A").size.x, 0.48f, 1e-4f);
    // The scene gives this line a width of 1, so a value near zero also shows that it was
    // collapsed before its turn.
    EXPECT_LT(Sprite("Line B").size.x, 0.05f);  // the second waits its turn
    for (int f = 0; f < 60 && Sprite("Line B").size.x < 0.48f - 1e-4f; ++f) Frames(1);
    EXPECT_NEAR(Sprite("Line B").size.x, 0.48f, 1e-4f);
    Seconds(0.55f);
    for (const char* line : {"Line A", "Line B"}) {
        SCOPED_TRACE(line);
        EXPECT_LT(Sprite(line).size.x, 0.05f);
        EXPECT_NEAR(Sprite(line).size.y, 0.4f, 1e-6f);  // the last line's height, for both
    }
}

TEST_F(Tutorials, TheFirstHintSwitchesOffTheHandImage) {
    ASSERT_NO_FATAL_FAILURE(Play(R"({"name": "Hand Image"},
        {"name": "Tutorial", "components": [{"type": "TutorialMap2", "fields": {"sprHand": "Map/Hand Image"}}]},
        {"name": "Path", "components": [{"type": "HintController"}], "children": [{"name": "Line"},
          {"name": "P0", "position": [0, -2]}, {"name": "P1", "position": [0, 3]}]},)"));
    ASSERT_EQ(TutorialMap2::Instance(), Object("Tutorial").GetComponent<TutorialMap2>());
    // With the image visible again, the final check can pass only if CreateHint() hides it, and at
    // once, as no frame runs in between.
    Object("Hand Image").SetActive(true);  // shown again since its start hid it
    Object("Path").GetComponent<HintController>()->CreateHint();
    EXPECT_FALSE(Object("Hand Image").activeSelf());
}
