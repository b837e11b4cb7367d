// The hint: markers after the line template, one line copy per step drawn once, angles and widths of the
// lines, and the path the level checker follows.
#include <gtest/gtest.h>

#include <string>

#include "level/HintController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/VariableController.h"

using Assets::Larkspan::Script::HintController;
using Assets::Larkspan::Script::VariableController;
using Platform::GameObject;
using Platform::Vector2;

namespace {

// Builds a small scene from text in place of a full level, so the hint is tried without a game
// controller.
class Hint : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Prefs::Install(nullptr);
    }
    void TearDown() override {
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
    }
    // A level root at (0, -0.25) holding a hint object (inactive, as levels carry it) with a line template
    // and markers at `markers`, local to the root.
    HintController& Load(const std::string& markers, bool active = false) {
        std::string scene = R"({"objects": [{"name": "Map", "position": [0, -0.25], "children": [
            {"name": "Hint", "active": )" +
                            std::string(active ? "true" : "false") + R"(,
             "components": [{"type": "HintController"}],
             "children": [{"name": "Line", "components": [{"type": "SpriteRenderer",
                             "fields": {"size": [1, 0.25], "drawMode": 2, "pivot": [0, 0.5]}}]})" +
                            markers + "]}]}]}";
        EXPECT_TRUE(
            Platform::SceneManager::LoadSceneFromText(scene, "Hint", Platform::LoadSceneMode::Single));
        // Gives an active hint the frame in which it starts.
        Frame();
        hint = GameObject::Find("Map/Hint");
        return *hint->GetComponent<HintController>();
    }
    static void Frame() { Platform::Engine::Instance().Frame(1.0 / 60.0); }
    // The line copies the hint drew (children after the template and the markers).
    std::vector<Platform::SpriteRenderer*> Lines(int markers) const {
        std::vector<Platform::SpriteRenderer*> lines;
        for (int i = 1 + markers; i < hint->transform().childCount(); ++i)
            lines.push_back(
                hint->transform().GetChild(i)->gameObject().GetComponent<Platform::SpriteRenderer>());
        return lines;
    }
    GameObject* hint = nullptr;
};

// Names count up from P0 in list order, which lets a test check the order later. Each entry
// carries its own leading comma, so an empty list yields text that still fits into the scene.
std::string Markers(std::initializer_list<Vector2> points) {
    std::string out;
    int i = 0;
    for (Vector2 p : points)
        out += R"(, {"name": "P)" + std::to_string(i++) + R"(", "position": [)" + std::to_string(p.x) + ", " +
               std::to_string(p.y) + "]}";
    return out;
}

}  // namespace

// The angle is signed and covers all four quadrants: (-1, -1) gives -135 rather than 45, and
// straight left gives +180. A step without length has no direction and must yield 0, as repeated
// markers do occur.
TEST(HintAngle, FollowsTheStepAndIsZeroForNoStep) {
    struct Case {
        Vector2 d;
        float degrees;
    } cases[] = {{{1, 0}, 0.0f},    {{0, 1}, 90.0f}, {{-1, -1}, -135.0f}, {{3, -4}, -53.130102f},
                 {{-2, 0}, 180.0f}, {{0, 0}, 0.0f},  {{1e-20f, 0}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d.x) + ", " + std::to_string(c.d.y));
        EXPECT_NEAR(HintController::LineAngle(c.d), c.degrees, 1e-3f);
    }
}

TEST_F(Hint, DrawsOneLinePerStepFromMarkerToMarker) {
    HintController& h = Load(Markers({{0, 0}, {3, 4}, {3, 4}, {2, 3}}));
    h.gameObject().SetActive(true);
    h.CreateHint();  // in the frame it was switched on: the marker list is built on the spot
    std::vector<Platform::SpriteRenderer*> lines = Lines(4);
    ASSERT_EQ(lines.size(), 3u);
    struct Expect {
        Vector2 at;
        float width;
        float rotation;
    } expect[] = {
        {{0, -0.25f}, 5.0f, 53.130102f}, {{3, 3.75f}, 0.0f, 0.0f}, {{3, 3.75f}, 1.4142135f, -135.0f}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(lines[i], nullptr);
        EXPECT_TRUE(lines[i]->gameObject().activeSelf());
        EXPECT_NEAR(lines[i]->transform().position().x, expect[i].at.x, 1e-4f);
        EXPECT_NEAR(lines[i]->transform().position().y, expect[i].at.y, 1e-4f);
        EXPECT_NEAR(lines[i]->size.x, expect[i].width, 1e-4f);
        EXPECT_FLOAT_EQ(lines[i]->size.y, 0.25f);  // the template's height is kept
        EXPECT_NEAR(lines[i]->transform().rotation(), expect[i].rotation, 1e-3f);
    }
    // The field ends on the copy drawn last, not on the template.
    EXPECT_EQ(h.line.Get(), lines.back());
    EXPECT_FALSE(h.linePref->activeSelf());  // the template itself stays hidden
}

// A single marker has no step to draw, yet the request counts: the hint is marked as given and the
// stored flag is set. The first assertion makes sure the flag was clear beforehand.
TEST_F(Hint, OneMarkerDrawsNothingButUsesTheFreeHint) {
    ASSERT_FALSE(VariableController::ShowHintFirstTime());
    HintController& h = Load(Markers({{1, 1}}), true);
    h.CreateHint();
    EXPECT_TRUE(Lines(1).empty());
    EXPECT_TRUE(h.alreadyHint);
    EXPECT_TRUE(VariableController::ShowHintFirstTime());
}

// The repeat is tried both within the same frame and after one has passed. Three markers make two
// lines, so drawing again would give at least four.
TEST_F(Hint, AskingTwiceDrawsThePathOnce) {
    HintController& h = Load(Markers({{0, 0}, {1, 0}, {1, 1}}), true);
    h.CreateHint();
    h.CreateHint();
    Frame();
    h.CreateHint();
    EXPECT_EQ(Lines(3).size(), 2u);
}

// Load runs a frame with the hint active, so Start is over here. The list holds the markers
// without the line template.
TEST_F(Hint, StartHidesTheTemplateAndListsTheMarkersInOrder) {
    HintController& h = Load(Markers({{0, 1}, {2, 1}}), true);
    EXPECT_FALSE(h.linePref->activeSelf());
    ASSERT_EQ(h.listNextPoint.size(), 2u);
    EXPECT_EQ(h.listNextPoint[0]->gameObject().name(), "P0");
    EXPECT_EQ(h.listNextPoint[1]->gameObject().name(), "P1");
}

// The path has to be available without Start, as the hint is inactive in a level. Local (2, 1)
// becomes (2, 0.75) under the root at -0.25.
TEST_F(Hint, ThePathIsInWorldUnitsAndFollowsTheLevelRoot) {
    HintController& h = Load(Markers({{0, 1}, {2, 1}}));  // still hidden: never started
    std::vector<Vector2> path = h.PathPoints();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[1], (Vector2{2.0f, 0.75f}));
    // The root moves after the first call, and the next call already gives the new place, so
    // points must not be kept from an earlier call.
    GameObject::Find("Map")->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(h.PathPoints()[0], (Vector2{1.0f, 1.0f}));
}
