// The offline pop-up: a level start without the internet opens it, pauses the round and keeps the finger off
// the level; it closes itself and play resumes once the connection is back; a retry shows the waiting
// indicator for three seconds and checks again.
#include "ScreensWorld.h"
#include "level/MapController.h"
#include "platform/core/Transform.h"
#include "platform/gui/EventSystem.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelNetwork.h"

using namespace ScreensTest;

namespace {

class NetworkPopup : public ScreensWorld {
  protected:
    static PanelNetwork& Popup() { return *PanelNetwork::instance; }
    static bool Waiting() { return Popup().panelLoad->activeSelf(); }
    // Starts level `index` while the connection is down (the poll has seen it drop).
    void StartOffline(int index) {
        online = false;
        Frames(2);
        gc().SetupMap(false, index, false);
        Frames(3);
    }
};

}  // namespace

TEST_F(NetworkPopup, ALevelStartOfflinePausesAndTheFingerCannotReachTheLevel) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    EXPECT_FALSE(Popup().IsVisible());

    StartOffline(1);
    ASSERT_TRUE(gc().mapController);
    EXPECT_EQ(gc().currentSceneName, "SceneMap 2");
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_TRUE(PanelGameplay::instance->IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);
    Seconds(2.0f);
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);

    // A press on the thief's hand lands on the pop-up, not on the level.
    const Platform::Vector3 hand = gc().mapController->objEndPoint->transform().position();
    const Vector2 screen{540.0f + hand.x * 192.0f, 960.0f + hand.y * 192.0f};
    Platform::EventSystem::Instance().PointerDown({screen.x, 1920.0f - screen.y});
    EXPECT_TRUE(Platform::EventSystem::Instance().pressOnUI());
    EXPECT_FALSE(Platform::EventSystem::Instance().pressOnWorld());
    Platform::EventSystem::Instance().PointerUp({screen.x, 1920.0f - screen.y});

    online = true;
    Frames(3);
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(NetworkPopup, ARetryWaitsThreeSecondsAndStaysOpenWhileStillOffline) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    StartOffline(0);
    ASSERT_TRUE(Popup().IsVisible());
    EXPECT_FALSE(Waiting());
    Tap("Canvas/PanelNetwork/Content/Card/Retry");
    EXPECT_TRUE(Waiting());
    Seconds(2.9f);
    EXPECT_TRUE(Waiting());
    Seconds(0.2f);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);

    // Back during a retry: the retry's own check closes the pop-up when its wait ends.
    Tap("Canvas/PanelNetwork/Content/Card/Retry");
    Tap("Canvas/PanelNetwork/Content/Card/Retry");  // a second press during the wait changes nothing
    online = true;
    Seconds(1.0f);
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_TRUE(Waiting());
    Seconds(2.1f);
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(gc().gameState, GameState::play);
}

TEST_F(NetworkPopup, AStaleReachableResultIsRefreshedBeforeTheNextCheck) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
    online = false;
    Frames(2);  // hidden, the pop-up still keeps the answer fresh
    EXPECT_FALSE(Popup().CheckNetwork());
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_EQ(gc().gameState, GameState::pause);
}

// Fixed-step runs spin many frames while the offline check waits on the network: the round's reported
// duration is its play alone, never the time it stood paused behind the pop-up.
TEST_F(NetworkPopup, TheRoundsDurationLeavesOutTheTimeHeldOffline) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    StartOffline(0);
    ASSERT_TRUE(gc().mapController);
    ASSERT_EQ(gc().gameState, GameState::pause);
    Seconds(30.0f);
    online = true;
    Frames(3);
    ASSERT_EQ(gc().gameState, GameState::play);
    Seconds(2.5f);
    gc().mapController->ActiveWinLoseObj(false, nullptr);
    EXPECT_EQ(gc().mapController->timePlayAMap, 2);  // 2.5 s of play, give or take a frame or two
}
