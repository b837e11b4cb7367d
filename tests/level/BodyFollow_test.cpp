// The body travelling along a drawn arm: the legs' timing, the pieces shrinking under it, the lists applied
// on arrival, the authoring step building the arm from the hint path, and a first leg of length 0 refused.
#include <string>

#include "LevelWorld.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/MainFollowRope.h"
#include "rope/MainFollowRopeNew.h"

using namespace LevelTest;
using Platform::GameObject;

namespace {

// Puts the given JSON objects into a playable level and reaches them by path. Each JSON text ends
// in a comma because further entries follow it.
class BodyFollow : public LevelWorld {
  protected:
    void Play(const std::string& extra) { PlayWith(extra); }
    // Paths leave out the leading "Map/" that the JSON fields carry: "Map/Follow/Body" there is
    // "Follow/Body" here.
    GameObject& Object(const std::string& path) const { return InMap(path); }
    // Relative to the parent, so the results can be compared with the positions in the JSON
    // wherever the level root stands.
    Vector2 Local(const std::string& path) const { return Object(path).transform().localPosition().XY(); }
};

// Legs of 1, 2 and 1 from (0, 0): to (1, 0), (1, 2), (2, 2).
const char* kOld =
    R"({"name": "Follow", "active": false, "components": [{"type": "MainFollowRope", "fields": {
      "body": "Map/Follow/Body", "pos": ["Map/Follow/A", "Map/Follow/B", "Map/Follow/C"],
      "arm": ["Map/Follow/Arm A", "Map/Follow/Arm B", "Map/Follow/Arm C"],
      "objActive": ["Map/Follow/Done", null], "objDeactive": [null, "Map/Follow/Shown"], "timeToMove": 2}}],
    "children": [{"name": "Body"}, {"name": "A", "position": [1, 0]}, {"name": "B", "position": [1, 2]},
                 {"name": "C", "position": [2, 2]}, {"name": "Arm A"}, {"name": "Arm B"}, {"name": "Arm C"},
                 {"name": "Done", "active": false}, {"name": "Shown"}]},)";

}  // namespace

TEST_F(BodyFollow, LegsAreCrossedAtOneSpeedAndTheListsApplyOnArrival) {
    // A fatal failure inside a helper only leaves the helper, so this wrapper is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(Play(kOld));
    // The object is stored switched off, so the journey starts here and not when the level loads.
    Object("Follow").SetActive(true);
    Frames(1);
    auto& follow = *Object("Follow").GetComponent<DrawRope::MainFollowRope>();
    ASSERT_EQ(follow.range.size(), 3u);
    EXPECT_FLOAT_EQ(follow.t0, 0.5f);  // legs of 0.5, 1 and 0.5 s
    Seconds(0.5f);
    EXPECT_NEAR(Local("Follow/Body").x, 1.0f, 0.05f);
    // A piece is used up along its own leg: its x scale has reached about 0 when the body arrives
    // at the leg's end.
    EXPECT_NEAR(Object("Follow/Arm A").transform().localScale().x, 0.0f, 0.05f);
    Seconds(1.0f);
    EXPECT_NEAR(Local("Follow/Body").y, 2.0f, 0.05f);
    // The body is at B with one leg to go, so the lists must not have been applied yet.
    EXPECT_FALSE(Object("Follow/Done").activeSelf());
    // Slightly more than the 0.5 s left, so that frame rounding cannot leave the body short of C.
    Seconds(0.55f);
    EXPECT_NEAR(Local("Follow/Body").x, 2.0f, 1e-3f);
    EXPECT_TRUE(Object("Follow/Done").activeSelf());  // the missing entries are passed over
    EXPECT_FALSE(Object("Follow/Shown").activeSelf());
}

TEST_F(BodyFollow, TheAuthoringStepBuildsTheArmFromTheHintPath) {
    ASSERT_NO_FATAL_FAILURE(Play(R"({"name": "Path", "components": [{"type": "HintController"}], "children": [
        {"name": "Line"}, {"name": "P0", "position": [0, 0]}, {"name": "P1", "position": [0, 1]},
        {"name": "P2", "position": [-2, 1]}]},
      {"name": "Follow", "active": false, "components": [{"type": "MainFollowRopeNew", "fields": {
        "prefArm": "Map/Follow/Piece", "hand": "Map/Follow/Hand", "body": "Map/Follow/Body", "timeToMove": 3}}],
       "children": [{"name": "Piece", "components": [{"type": "SpriteRenderer", "fields": {"size": [1, 0.4],
                     "pivot": [0, 0.5], "sortingOrder": 6}}]},
                    {"name": "Hand", "components": [{"type": "SpriteRenderer"}]}, {"name": "Body"}]},)"));
    // Config takes its points from the map's hint object, so this has to be set before the call.
    map().objHint = &Object("Path");
    auto& follow = *Object("Follow").GetComponent<DrawRope::MainFollowRopeNew>();
    std::string why;
    ASSERT_TRUE(follow.Config(why)) << why;
    // Three points make two legs. P0 is only the start, so pos holds the leg ends P1 and P2, with
    // one arm piece for each.
    ASSERT_EQ(follow.arm.size(), 2u);
    ASSERT_EQ(follow.pos.size(), 2u);
    EXPECT_EQ(follow.pos[0]->gameObject().name(), "P1");
    // The length of a leg shows in the sprite's width, not in the transform's scale, which is left
    // for the shrinking during play.
    auto size = [](GameObject& o) { return o.GetComponent<Platform::SpriteRenderer>()->size; };
    EXPECT_NEAR(size(*follow.arm[0]).x, 1.0f, 1e-5f);
    EXPECT_NEAR(size(*follow.arm[1]).x, 2.0f, 1e-5f);
    EXPECT_NEAR(follow.arm[0]->transform().rotation(), 90.0f, 1e-3f);   // up
    EXPECT_NEAR(follow.arm[1]->transform().rotation(), 180.0f, 1e-3f);  // left
    // The piece is only a template, switched off once the arm has been built from it.
    EXPECT_FALSE(Object("Follow/Piece").activeSelf());
    // One above the piece's order of 6, so the hand is drawn over the arm.
    EXPECT_EQ(Object("Follow/Hand").GetComponent<Platform::SpriteRenderer>()->sortingOrder, 7);
    EXPECT_FLOAT_EQ(follow.t0, 1.0f);  // 1 + 2 units over 3 s
    // Played: the body reaches the end of the path and the pieces are gone.
    Object("Follow").SetActive(true);
    Seconds(3.2f);
    // World positions, because the body and P2 have different parents.
    EXPECT_NEAR(Object("Follow/Body").transform().position().x, Object("Path/P2").transform().position().x,
                1e-3f);
    for (const auto& piece : follow.arm) EXPECT_NEAR(piece->transform().localScale().x, 0.0f, 1e-4f);
}

// P0 and P1 coincide while P2 lies elsewhere, so the path as a whole has a length and only its
// first leg does not.
TEST_F(BodyFollow, AFirstLegOfLengthZeroIsRefusedAndNothingIsBuilt) {
    ASSERT_NO_FATAL_FAILURE(Play(R"({"name": "Path", "components": [{"type": "HintController"}], "children": [
        {"name": "Line"}, {"name": "P0", "position": [1, 1]}, {"name": "P1", "position": [1, 1]},
        {"name": "P2", "position": [0, 2]}]},
      {"name": "Follow", "active": false, "components": [{"type": "MainFollowRopeNew", "fields": {
        "prefArm": "Map/Follow/Piece", "body": "Map/Follow/Body"}}],
       "children": [{"name": "Piece", "components": [{"type": "SpriteRenderer"}]}, {"name": "Body"}]},)"));
    map().objHint = &Object("Path");
    auto& follow = *Object("Follow").GetComponent<DrawRope::MainFollowRopeNew>();
    std::string why;
    EXPECT_FALSE(follow.Config(why));
    EXPECT_NE(why.find("first leg has length 0"), std::string::npos);
    // The refusal leaves no partly built arm behind.
    EXPECT_TRUE(follow.arm.empty());
    // Stored without a usable timing, it says so once and stays still.
    LogCapture log(Platform::Log::Level::Warn);
    Object("Follow").SetActive(true);
    // Two frames, so that a warning repeated every frame would show up as a second line.
    Frames(2);
    ASSERT_EQ(log.lines.size(), 1u);
    // The warning has to name the object, so that it can be found in the level.
    EXPECT_NE(log.lines[0].find("\"Follow\""), std::string::npos);
}
