// Delayed actions on game and real time, and their cancellation with the host.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "progress/ActionHelper.h"

using namespace Platform;
using Assets::Larkspan::Script::ActionHelper;

namespace {

// Starts delayed actions on a bare host component, steps the engine by frames of a chosen length,
// and counts how often the action fired. The host owns the routines, so stopping them or
// destroying it is what cancels them. The engine is one shared instance and is reset before and
// after each fixture test. Timing checks stop one step short of the delay and then go one step
// past it, so rounding in the 0.1 second steps cannot decide the result.
class Host : public Component {};

class ActionHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { Engine::Instance().Reset(); }

    // Every action adds to the same counter, so a test that starts several checks their total.
    RoutineHandle Start(float delay, bool unscaleTime) {
        return host->StartRoutine(ActionHelper::StartAction([this] { ++fired; }, delay, unscaleTime));
    }
    // Runs `n` frames of `seconds` real time each.
    static void Frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(seconds);
    }

    Host* host = nullptr;
    int fired = 0;
};

}  // namespace

TEST_F(ActionHelperTest, GameTimeDelayWaitsWhileTimeIsFrozen) {
    Time::timeScale = 0.0f;
    RoutineHandle h = Start(2.0f, false);
    Frames(300, 0.1);  // 30 real seconds, no game time
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(h.IsRunning());

    Time::timeScale = 1.0f;
    Frames(19, 0.1);  // 1.9 game seconds
    EXPECT_EQ(fired, 0);
    Frames(2, 0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(h.IsRunning());
    Frames(50, 0.1);
    EXPECT_EQ(fired, 1);  // once only
}

TEST_F(ActionHelperTest, GameTimeDelayFollowsTheTimeScale) {
    Time::timeScale = 0.5f;
    Start(2.0f, false);
    Frames(39, 0.1);  // 1.95 game seconds
    EXPECT_EQ(fired, 0);
    // 41 frames of 0.1 at half speed make 2.05 game seconds, just past the delay.
    Frames(2, 0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionHelperTest, RealTimeDelayIgnoresTheTimeScale) {
    Time::timeScale = 0.0f;
    Start(2.0f, true);
    Frames(19, 0.1);
    EXPECT_EQ(fired, 0);
    Frames(2, 0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionHelperTest, NoDelayStillWaitsOneFrame) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        fired = 0;
        Start(delay, false);
        EXPECT_EQ(fired, 0);
        // A frame of zero length is enough: the wait is for a frame, not for time.
        Engine::Instance().Frame(0.0);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(ActionHelperTest, StoppingTheHostsRoutinesCancels) {
    Start(1.0f, false);
    Start(1.0f, true);
    RoutineHandle one = Start(1.0f, false);
    Frames(5, 0.1);
    host->StopRoutine(one);
    EXPECT_FALSE(one.IsRunning());
    Frames(10, 0.1);
    // Three were started and one was stopped at 0.5 seconds; the other two, one on each clock,
    // fire by 1.5.
    EXPECT_EQ(fired, 2);

    Start(1.0f, false);
    Start(1.0f, true);
    Frames(5, 0.1);
    host->StopAllRoutines();
    Frames(20, 0.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(ActionHelperTest, DestroyingTheHostCancels) {
    RoutineHandle h = Start(1.0f, false);
    Frames(2, 0.1);
    // The host pointer is not used after this; the handle can still be asked.
    GameObject::Destroy(&host->gameObject());
    Frames(20, 0.1);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(h.IsRunning());
}

TEST(ActionHelper, PlatformAnswersOfThisBuild) {
#if defined(__ANDROID__)
    EXPECT_TRUE(ActionHelper::IsAndroid);
#else
    EXPECT_FALSE(ActionHelper::IsAndroid);
#endif
    EXPECT_FALSE(ActionHelper::IsIOS);
    EXPECT_FALSE(ActionHelper::IsEditor);  // tests build the device configuration
}
