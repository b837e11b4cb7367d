// A press on something locked is felt and heard: a locked level tile and the grid's coming-soon cell wobble
// briefly and play the locked sound, and open nothing. The more-games button is live.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameWorld.h"
#include "platform/device/ExternalUrl.h"
#include "platform/gui/ScrollRect.h"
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
    VariableController::SetHighestMapIdAvailable(1);  // levels 1 and 2 reached
    struct Case {
        const char* name;
        std::string path;
        bool grid;  // on the level grid (else on the home screen)
    } cases[] = {
        {"locked level tile", "Canvas/PanelLevel/Content/Classic/Viewport/Grid/Level 5", true},
        {"coming-soon cell", "Canvas/PanelLevel/Content/Classic/Viewport/Grid/ComingSoon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.grid) {
            PanelLevel::instance->Show(false);
            Frames(2);
            ASSERT_TRUE(PanelLevel::instance->IsVisible());
            // The coming-soon cell ends the grid, pages below the first with the whole series in it.
            if (c.path.ends_with("ComingSoon"))
                if (auto* scroll =
                        PanelLevel::instance->scrollViewClassic->GetComponent<Platform::ScrollRect>()) {
                    scroll->SetVerticalNormalizedPosition(0.0f);
                    Frames(2);
                }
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

TEST_F(LockedPresses, TheMoreGamesButtonOpensTheMakersPageUntilAGameIsChosen) {
    std::vector<std::string> opened;
    Platform::ExternalUrl::SetOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(Object("Canvas/Home/Content/MoreGames").activeInHierarchy());
    Tap("Canvas/Home/Content/MoreGames");
    Frames(2);
    Platform::ExternalUrl::SetOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/dev?id=LarkspanGames"}));
    EXPECT_EQ(Requests("PlaySoundLocked"), 0);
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
