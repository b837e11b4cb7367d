// Replays in the running game, headless with fixed steps: the bot's recorded win and loss on real levels play
// back to the same result in the same frame, and pointer input outside the window or while a level loads
// changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/LevelSession.h"
#include "level/MapController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/gui/EventSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"

using namespace Assets::Larkspan::Script;
using Platform::Vector2;

namespace {

class ReplayPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Tween::KillAll();
        Platform::EventSystem::Instance().Reset();
        Platform::Log::SetLevel(Platform::Log::Level::Warn);
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        Platform::Settings::Load();
        Platform::Prefs::Install(nullptr);
        Platform::Reachability::SetInterfaceProbe([] { return true; });
        // The level checker's main scene: the game's own once it exists.
        const std::string real = LONGARM_ASSETS_DIR "/scenes/MainScene.json";
        std::string error;
        ASSERT_TRUE(session.Open(
            std::filesystem::exists(real) ? real : LONGARM_SOURCE_DIR "/tools/levelcheck/CheckMain.json",
            error))
            << error;
    }
    void TearDown() override {
        Platform::Reachability::Reset();
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Tween::KillAll();
        Platform::EventSystem::Instance().Reset();
        Platform::Assets::SetRoot("");
        Platform::Log::SetLevel(Platform::Log::Level::Info);
    }
    void Start(int map) {
        std::string error;
        ASSERT_TRUE(session.StartLevel(map, error)) << error;
    }
    static MapController& Map() { return *GameplayController::instance->mapController; }
    static DrawRope::MouseInput& Hand() { return *LevelBot::CurrentHand(); }
    static std::vector<Vector2> HintPath() {
        return Map().objHint->GetComponent<HintController>()->PathPoints();
    }
    static std::vector<float> Waits() { return Map().objHint->GetComponent<HintController>()->PathWaits(); }

    LevelSession session;
};

struct Outcome {
    std::string result;
    long long frames = 0;
    Vector2 nut;
    Vector2 lostAt;
};

Outcome Measure(LevelSession& session, LevelBot& bot) {
    Outcome o;
    o.result = session.Play(bot);
    o.frames = bot.frame();
    o.nut = LevelBot::CurrentHand()->rope->Nut_GetPosition();
    o.lostAt = GameplayController::instance->loseHitPoint;
    return o;
}

}  // namespace

TEST_F(ReplayPlay, ARecordedWinPlaysBackToTheSameWin) {
    for (int map : {5, 11}) {  // the longest arm; a guard walking to and fro
        SCOPED_TRACE(map);
        ASSERT_NO_FATAL_FAILURE(Start(map));
        LevelBot recorder;
        recorder.Follow(HintPath());
        const Outcome first = Measure(session, recorder);
        ASSERT_EQ(first.result, "win");
        ASSERT_GT(recorder.recorded().size(), 20u);

        ASSERT_NO_FATAL_FAILURE(Start(map));
        LevelBot player;
        player.Replay(recorder.recorded());
        const Outcome again = Measure(session, player);
        EXPECT_EQ(again.result, "win");
        EXPECT_EQ(again.frames, first.frames);
        EXPECT_EQ(again.nut, first.nut);  // exactly: fixed steps make the same rope
        EXPECT_EQ(player.recorded().size(), recorder.recorded().size());
    }
}

TEST_F(ReplayPlay, ARecordedLossPlaysBackToTheSameLossAtTheSamePoint) {
    ASSERT_NO_FATAL_FAILURE(Start(8));  // straight at the reward runs into the laser gate
    LevelBot recorder;
    recorder.Straight(Map().objReward->transform().position().XY());
    const Outcome first = Measure(session, recorder);
    ASSERT_EQ(first.result, "lose");

    ASSERT_NO_FATAL_FAILURE(Start(8));
    LevelBot player;
    player.Replay(recorder.recorded());
    const Outcome again = Measure(session, player);
    EXPECT_EQ(again.result, "lose");
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.lostAt, first.lostAt);
}

TEST_F(ReplayPlay, APressOutsideTheWindowIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(Start(1));
    const Vector2 rest = Hand().Position();
    const Vector2 reward = LevelBot::ToLogical(Map().objReward->transform().position().XY());
    // Pressed in the letterbox bar left of the game, then dragged onto the reward and released there.
    std::vector<ReplayEvent> events = {{0, ReplayEvent::Type::down, {-40.0f, 1700.0f}}};
    for (int i = 1; i <= 30; ++i)
        events.push_back({i, ReplayEvent::Type::drag,
                          Vector2{-40.0f, 1700.0f} + (reward - Vector2{-40, 1700}) * (i / 30.0f)});
    events.push_back({31, ReplayEvent::Type::up, reward});
    LevelBot player;
    player.Replay(events);
    EXPECT_EQ(session.Play(player), "none");
    EXPECT_EQ(Hand().Position(), rest);
    EXPECT_TRUE(player.recorded().empty());  // nothing reached the game
}

TEST_F(ReplayPlay, InputWhileTheLevelLoadsIsIgnored) {
    GameplayController& gc = *GameplayController::instance;
    gc.SetupMap(false, 0, false);  // level 1: a straight drag would win it
    // Where the hand will rest, pressed and dragged to the reward during the frames the level loads.
    std::vector<ReplayEvent> events = {{0, ReplayEvent::Type::down, {388.8f, 1708.8f}}};
    for (int i = 1; i < 6; ++i)
        events.push_back({i, ReplayEvent::Type::drag, {388.8f + 60.0f * i, 1708.8f - 150.0f * i}});
    events.push_back({6, ReplayEvent::Type::up, {688.8f, 958.8f}});
    LevelBot player;
    player.Replay(events);
    for (int i = 0; i < 8; ++i) {
        player.Step();
        session.Frame();
    }
    for (int i = 0; i < 20 && gc.gameState != GameState::play; ++i) session.Frame();
    ASSERT_EQ(gc.gameState, GameState::play);
    session.Frame();
    EXPECT_EQ(Hand().rope->Count(), 1);
    EXPECT_EQ(Hand().Position(), Map().EndPoint());
    EXPECT_EQ(LevelSession::Result(), "none");
}

namespace {
// The hand's position after every frame of a bot's drag, until it lets go.
std::vector<Vector2> HandTrack(LevelSession& session, LevelBot& bot) {
    std::vector<Vector2> track;
    for (int i = 0; i < 3000 && bot.Step() == LevelBot::Status::running; ++i) {
        session.Frame();
        track.push_back(LevelBot::CurrentHand()->Position());
    }
    return track;
}
}  // namespace

// A fixed-step run is deterministic: what ran before in the process (other levels won and lost, a timed
// challenge round, time at rest) changes nothing in how the same drag moves the hand.
TEST_F(ReplayPlay, TheSameDragMovesTheHandExactlySoWhateverRanBefore) {
    ASSERT_NO_FATAL_FAILURE(Start(13));
    LevelBot before;
    before.Follow(HintPath(), Waits());
    ASSERT_EQ(session.Play(before), "win");
    ASSERT_NO_FATAL_FAILURE(Start(15));
    LevelBot recorder;
    recorder.Follow(HintPath(), Waits());
    const std::vector<Vector2> first = HandTrack(session, recorder);
    ASSERT_GT(first.size(), 20u);

    ASSERT_NO_FATAL_FAILURE(Start(14));
    LevelBot win;
    win.Follow(HintPath(), Waits());
    ASSERT_EQ(session.Play(win), "win");
    ASSERT_NO_FATAL_FAILURE(Start(8));
    LevelBot lose;
    lose.Straight(Map().objReward->transform().position().XY());
    ASSERT_EQ(session.Play(lose, 0.1), "lose");  // the next level starts during the result's zoom
    std::string error;
    ASSERT_TRUE(session.StartChallenge(0, error)) << error;
    LevelBot timed;
    timed.Follow(HintPath(), Waits());
    session.Play(timed);
    for (int i = 0; i < 6000; ++i) session.Frame();  // game time grows well past the first run's

    ASSERT_NO_FATAL_FAILURE(Start(15));
    LevelBot player;
    player.Replay(recorder.recorded());
    const std::vector<Vector2> again = HandTrack(session, player);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(again[i], first[i]) << "frame " << i;
}
