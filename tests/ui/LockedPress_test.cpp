// A press on something locked is felt and heard: a locked level tile, the grid's coming-soon cell and a home
// button of a service still to come wobble briefly and play the locked sound, and open nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameWorld.h"
#include "progress/VariableController.h"
#include "ui/LockedPress.h"
#include "ui/PanelHome.h"
#include "ui/PanelLevel.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

class LockedPresses : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        Open();
    }
};

}  // namespace

TEST_F(LockedPresses, WobbleAndSoundAndOpenNothing) {
    VariableController::SetHighestMapIdAvailable(1);          // levels 1 and 2 reached
    Object("Canvas/Home/Content/MoreGames").SetActive(true);  // shown, its service not built yet
    struct Case {
        const char* name;
        std::string path;
        bool grid;  // on the level grid (else on the home screen)
    } cases[] = {
        {"locked level tile", "Canvas/PanelLevel/Content/Classic/Viewport/Grid/Level 5", true},
        {"coming-soon cell", "Canvas/PanelLevel/Content/Classic/Viewport/Grid/ComingSoon", true},
        {"more games, still to come", "Canvas/Home/Content/MoreGames", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.grid) {
            PanelLevel::instance->Show(false);
            Frames(2);
            ASSERT_TRUE(PanelLevel::instance->IsVisible());
        }
        Platform::Transform& t = Object(c.path).transform();
        const float rest = t.localRotation();
        const long sounds = Requests("PlaySoundLocked");
        const std::string scene = gc().currentSceneName;
        Tap(c.path);
        EXPECT_EQ(Requests("PlaySoundLocked"), sounds + 1);
        float widest = 0.0f;
        for (int f = 0; f < 18; ++f) {  // 0.3 s
            Frames(1);
            widest = std::max(widest, std::abs(t.localRotation() - rest));
        }
        EXPECT_GT(widest, 3.0f);  // a visible wobble, in degrees
        Frames(12);
        EXPECT_FLOAT_EQ(t.localRotation(), rest);  // and back at rest
        EXPECT_EQ(gc().currentSceneName, scene);   // nothing opened
        EXPECT_TRUE(PanelHome::instance->IsVisible());
        EXPECT_EQ(PanelLevel::instance->IsVisible(), c.grid);
        if (c.grid) PanelLevel::instance->ButtonBack();
        Frames(2);
    }
    // A reached tile still starts its level.
    PanelLevel::instance->Show(false);
    Frames(2);
    const long sounds = Requests("PlaySoundLocked");
    Tap("Canvas/PanelLevel/Content/Classic/Viewport/Grid/Level 2");
    WaitForPlay();
    EXPECT_EQ(gc().currentSceneName, "SceneMap 2");
    EXPECT_EQ(Requests("PlaySoundLocked"), sounds);
}

TEST(LockedPress, TheWobbleSwingsAndDiesAway) {
    EXPECT_EQ(LockedPress::AngleAt(0.0f), 0.0f);
    EXPECT_EQ(LockedPress::AngleAt(LockedPress::kSeconds), 0.0f);
    const float first = LockedPress::AngleAt(LockedPress::kSeconds / (4.0f * LockedPress::kSwings));
    const float last =
        LockedPress::AngleAt(LockedPress::kSeconds * (1.0f - 3.0f / (4.0f * LockedPress::kSwings)));
    EXPECT_GT(first, 5.0f);
    EXPECT_LT(std::abs(last), std::abs(first));
}
