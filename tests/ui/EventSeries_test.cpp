// The seasonal event series from the home screen: its button (shown while the event runs) opens with
// the sixth level, plays the event's own list from its own stored index, and a win moves that index on
// without touching the normal series' progress.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "level/GameplayController.h"
#include "progress/VariableController.h"
#include "ui/PanelHome.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelWin.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using VC = VariableController;

namespace {

class EventSeries : public GameWorld {
  protected:
    void Home(int eventId) {
        VC::SetEventID(eventId);  // as the loading screen stores the remote event number
        PanelHome::instance->Show(false);
        Frames(2);
    }
};

TEST_F(EventSeries, TheButtonShowsOnlyWhileTheEventRuns) {
    Open();
    Home(0);
    EXPECT_FALSE(Shown("Canvas/Home/Content/EventHolder/Event"));
    PanelHome::instance->ButtonEvent();
    EXPECT_EQ(VC::CurrentMapType(), EventType::normal);
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    Home(1);
    EXPECT_TRUE(Shown("Canvas/Home/Content/EventHolder/Event"));
}

TEST_F(EventSeries, ALockedButtonStartsNothing) {
    Open();
    VC::SetCurrentMapId(4);  // the fifth level: not yet
    Home(1);
    Tap("Canvas/Home/Content/EventHolder/Event");
    Frames(5);
    EXPECT_EQ(VC::CurrentMapType(), EventType::normal);
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    EXPECT_EQ(gc().currentSceneName, "");
}

TEST_F(EventSeries, PlaysItsOwnListFromItsOwnKeys) {
    Open();
    VC::SetCurrentMapId(5);
    Home(1);
    Tap("Canvas/Home/Content/EventHolder/Event");
    WaitForPlay();
    EXPECT_EQ(VC::CurrentMapType(), EventType::halloween);
    EXPECT_EQ(gc().currentSceneName, "SceneMap " + std::to_string(gc().listMapIdHalloween.at(0)));
    EXPECT_EQ(VC::CurrentMapHalloweenID(), 0);
    WinLevel();
    Seconds(4.0f);
    ASSERT_TRUE(PanelWin::instance->IsVisible());
    EXPECT_EQ(VC::CurrentMapHalloweenID(), 1);
    EXPECT_EQ(VC::HighestMapHalloweenID(), 1);
    EXPECT_EQ(VC::CurrentMapId(), 5);  // the normal series is where it was
    EXPECT_EQ(VC::HighestMapIdAvailable(), 5);
    if (PanelRate::instance->IsVisible()) Tap("Canvas/PanelRate/Content/Card/Close");
    if (PanelPush::instance->IsVisible()) Tap("Canvas/PanelPush/Content/Card/Close");
    Tap("Canvas/Win/Content/Next");
    WaitForPlay();
    EXPECT_EQ(gc().currentSceneName, "SceneMap " + std::to_string(gc().listMapIdHalloween.at(1)));
    // Home's Play goes on with the series the player was last in.
    PanelHome::instance->Show(false);
    PlayFromHome();
    EXPECT_EQ(gc().currentSceneName, "SceneMap " + std::to_string(gc().listMapIdHalloween.at(1)));
}

}  // namespace
