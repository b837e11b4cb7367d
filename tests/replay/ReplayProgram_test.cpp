// Recording and replaying through the game's own frame loop and program: a drag recorded with --record plays
// back with --replay to the same result; the level checker's recorded win and loss play back in the game;
// bad, foreign, other-version and other-level files are refused with one line and exit code 2, as is a level
// that cannot be played; a replay runs no longer than its last event and the settle time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameLoop.h"
#include "Replay.h"
#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/InputReplay.h"
#include "level/LevelBot.h"
#include "level/MapController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/backend/AssetFile.h"
#include "rope/MouseInput.h"

namespace Game {
// Gives the version that ReplayOf writes into its files, so that they are not refused as another
// version's.
const char* Version();
}

namespace fs = std::filesystem;
using namespace Assets::Larkspan::Script;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    int code = -1;
    std::string out, err;
};

class ReplayProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("longarm-replay-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a built program of the project (quoted arguments) from the temporary folder; one that does not end
    // is stopped after 300 s (and fails the test) instead of holding the suite up.
    Outcome Exec(const std::string& program, const std::string& args) {
        // The cd makes relative names in args resolve in dir_, such as the drags folder that
        // levelcheck writes and the game reads. Only the program's path is quoted here, so args
        // must bring its own quotes for names with spaces. Each call overwrites out.txt and
        // err.txt.
        std::string cmd = "cd '" + dir_.string() +
                          "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 '" +
                          LONGARM_BINARY_DIR "/" + program + "' " + args + " >out.txt 2>err.txt </dev/null";
        int status = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(dir_ / "out.txt");
        r.err = ReadFile(dir_ / "err.txt");
        return r;
    }
    // The data folder is relative to dir_, so a test can tell from its absence that a run stored
    // nothing.
    Outcome Game(const std::string& args) { return Exec("longarm", "--headless --data-dir data " + args); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    static std::string LastLine(std::string text) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // With no line break left, npos + 1 wraps to 0 and the whole text is returned.
        return text.substr(text.find_last_of('\n') + 1);
    }
    // A replay of `level` ("level 1", "scene a.json"): a press and release far from the hand, then `end`.
    static std::string ReplayOf(const std::string& level, long long end) {
        // The version must be this build's own and `end` at least 5, or the file is refused for
        // that instead of reaching the behaviour under test.
        return std::string("longarm-replay 1\nversion ") + Game::Version() + "\n" + level +
               "\nstep 0.016666666666666666\narea 1080 1920\nevents\n0 down 10 10\n5 up 10 10\nend " +
               std::to_string(end) + "\nresult none\n";
    }

    fs::path dir_;
};

// The game's frame loop in this process, headless, with the level options of `options`.
class Loop {
  public:
    // loop_ is built from the member options_, not from the parameter, which has been moved from
    // by then. This relies on options_ being declared before loop_, since members are initialised
    // in declaration order.
    explicit Loop(App::Options options) : options_(std::move(options)), loop_(options_) {}
    bool Start(std::string& error) {
        // A refused replay ends here, before preferences are installed or the loop starts, with
        // the reason in `error`. Otherwise the loop is given the replay before its own Start.
        if (!replay_.Prepare(options_, error)) return false;
        Platform::Prefs::Install(nullptr);
        loop_.SetReplay(&replay_);
        return loop_.Start(error);
    }
    App::GameLoop& loop() { return loop_; }
    App::Replay& replay() { return replay_; }

  private:
    // Members are destroyed in reverse order, so loop_ goes first, while the replay_ it was given
    // a pointer to still exists.
    App::Options options_;
    App::Replay replay_;
    App::GameLoop loop_;
};

// Sets up the process-wide state so that a test can drive the loop frame by frame with the game's
// objects in reach. TearDown undoes that state for later tests and then lets the base class delete
// the folder.
class RecordInProcess : public ReplayProgram {
  protected:
    void SetUp() override {
        ReplayProgram::SetUp();
        Platform::Log::SetLevel(Platform::Log::Level::Warn);
        Platform::Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Settings::Load();
        Platform::Reachability::SetInterfaceProbe([] { return true; });
    }
    void TearDown() override {
        Platform::Reachability::Reset();
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Backend::SetAssetRoot("");
        Platform::Assets::SetRoot("");
        Platform::Log::SetLevel(Platform::Log::Level::Info);
        ReplayProgram::TearDown();
    }
};

}  // namespace

TEST_F(RecordInProcess, ADragRecordedInTheGamePlaysBackToTheSameWin) {
    const std::string file = (dir_ / "level 4.replay").string();
    App::Options record;
    record.headless = true;
    record.level = 4;
    record.record = file;
    {
        // The block ends the recording game, loop and all, before a second loop is built further
        // down on the same global engine.
        Loop game(record);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        GameplayController* gc = nullptr;
        // The level needs some frames to load, so the controller is looked up again after each
        // one. The wait stops when play has begun and there is a hand to move, or gives up after
        // 600 frames.
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(game.loop().Frame());
            gc = GameplayController::instance;
            if (gc && gc->gameState == GameState::play && LevelBot::CurrentHand()) break;
        }
        ASSERT_TRUE(LevelBot::CurrentHand()) << "level 4 did not start";
        // The player's finger, through the loop's own input queue.
        LevelBot finger;
        finger.UseInput(&game.loop().input());
        finger.Follow(gc->mapController->objHint->GetComponent<HintController>()->PathPoints());
        for (int i = 0; i < 3000 && gc->gameState != GameState::win; ++i) {
            finger.Step();
            ASSERT_TRUE(game.loop().Frame());
        }
        ASSERT_EQ(gc->gameState, GameState::win);
        for (int i = 0; i < 30; ++i) game.loop().Frame();  // play on after the result: not recorded
        EXPECT_EQ(game.replay().Finish(), 0);
        game.loop().Stop();
    }
    InputReplay recorded;
    std::string error;
    ASSERT_TRUE(InputReplay::Parse(ReadFile(file), recorded, error)) << error;
    EXPECT_EQ(recorded.level, 4);
    EXPECT_EQ(recorded.result, "win");
    EXPECT_GT(recorded.events.size(), 20u);
    EXPECT_EQ(recorded.events.front().type, ReplayEvent::Type::down);
    // Frame 0 although loading frames ran before the press: recorded frames are not counted from
    // the start of the program.
    EXPECT_EQ(recorded.events.front().frame, 0);
    EXPECT_EQ(recorded.events.back().type, ReplayEvent::Type::up);
    // Equal is allowed: the parser refuses only an end before the last event.
    EXPECT_GE(recorded.endFrame, recorded.events.back().frame);

    App::Options play;
    play.headless = true;
    // Only the file is given; the level to play comes from the replay itself.
    play.replay = file;
    Loop game(play);
    ASSERT_TRUE(game.Start(error)) << error;
    // The count caps the run at 5000 frames, so a replay that never finishes fails the next check
    // instead of hanging.
    long long frames = 0;
    while (game.loop().Frame() && frames < 5000) ++frames;
    EXPECT_TRUE(game.replay().Finished());
    ::testing::internal::CaptureStdout();
    // Finish prints the result, so it has to run while stdout is captured; its return value is
    // kept and checked once the capture has ended.
    const int code = game.replay().Finish();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "win\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GameplayController::instance->gameState, GameState::win);
    game.loop().Stop();
}

TEST_F(ReplayProgram, TheCheckersRecordedWinAndLossPlayBackInTheGame) {
    const std::string levels = std::string("'") + LONGARM_ASSETS_DIR + "/scenes/SceneMap 7.json' '" +
                               LONGARM_ASSETS_DIR + "/scenes/SceneMap 10.json'";
    // The checker writes its replay files into the drags folder under dir_, and the game runs
    // below read them from there, so its success is asserted first.
    Outcome check = Exec("levelcheck", "--replays drags " + levels);
    ASSERT_EQ(check.code, 0) << check.out << check.err;
    // A win, a loss and an undecided run are all covered: the straight drag wins neither level,
    // ending in a loss on level 10 and in no result on level 7.
    struct Case {
        const char* file;
        const char* result;
    } cases[] = {{"SceneMap 7 hint", "win"},
                 {"SceneMap 7 straight", "none"},
                 {"SceneMap 10 hint", "win"},
                 {"SceneMap 10 straight", "lose"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Outcome r = Game(std::string("--replay 'drags/") + c.file + ".replay'");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.result) + "\n");
    }
}

TEST_F(ReplayProgram, BadForeignOrOtherFilesAreRefusedWithOneLine) {
    const std::string good =
        "longarm-replay 1\nversion 0.1.0\nlevel 5\nstep 0.016666666666666666\narea 1080 1920\nevents\n"
        "0 down 693.6 1756.8\n5 up 693.6 1756.8\nend 10\nresult none\n";
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir_ / name) << text; };
    // The game's own version, so that only the named fault remains.
    Outcome version = Exec("longarm", "--version");
    ASSERT_EQ(version.code, 0);
    // Takes the text between the first space and the first line break. If the output were "longarm
    // 1.2" and a break, the space would be at 7 and the break at 11, so 11 - 7 - 1 = 3 characters
    // from 8 are taken: "1.2".
    const std::string ours =
        version.out.substr(version.out.find(' ') + 1, version.out.find('\n') - version.out.find(' ') - 1);
    std::string mine = good;
    mine.replace(mine.find("0.1.0"), 5, ours);
    write("mine.replay", mine);
    // Works on a copy, because `mine` is used again for the broken and scene files.
    write("other.replay", std::string(mine).replace(mine.find(ours), ours.size(), "0.0.1"));
    write("foreign.replay", "\x89PNG\r\n\x1a\n not a replay");
    write("broken.replay", std::string(mine).replace(mine.find("5 up"), 4, "5 hop"));
    std::string scene = mine;
    scene.replace(scene.find("level 5"), 7, "scene levels/SceneMap 40.json");
    write("scene.replay", scene);
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--replay nowhere.replay", "cannot read the replay nowhere.replay"},
        {"--replay foreign.replay", "foreign.replay: line 1: not a longarm replay"},
        {"--replay broken.replay", "broken.replay: line 8: unknown event 'hop'"},
        {"--replay other.replay", "other.replay was recorded by longarm 0.0.1; this is longarm " + ours},
        {"--replay mine.replay --level 3", "mine.replay plays level 5, not level 3"},
        {"--replay scene.replay", "scene.replay plays the scene file levels/SceneMap 40.json: add --scene"},
        {"--replay mine.replay --record again.replay", "--record and --replay cannot be used together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Game(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_FALSE(fs::exists(dir_ / "data"));  // refused before anything is stored
    EXPECT_FALSE(fs::exists(dir_ / "again.replay"));
    // The good one plays: a press and release on the hand is no result.
    Outcome r = Game("--replay mine.replay");
    // The same file without a fault is accepted, which shows that the refusals above came from the
    // one change or option in each case.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "none\n");
}

TEST_F(ReplayProgram, ABrokenSceneEndsAReplayWithItsLineAndExitTwo) {
    Write("broken.json", "{\"name\": broken");
    // Valid JSON without a level in it, so this failure comes after the syntax check that stops
    // broken.json.
    Write("notalevel.json", "{\"objects\": []}");
    for (const char* scene : {"broken.json", "notalevel.json"}) {
        SCOPED_TRACE(scene);
        Write("it.replay", ReplayOf(std::string("scene ") + scene, 40));
        Outcome r = Game(std::string("--scene ") + scene + " --replay it.replay");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(LastLine(r.err).rfind("longarm: ", 0), 0u) << r.err;
        EXPECT_NE(LastLine(r.err).find(scene), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "no result is printed for a level that never played: " << r.out;
    }
}

TEST_F(ReplayProgram, AFailedSceneInAHeadlessRunExitsOne) {
    Write("broken.json", "{\"name\": broken");
    // The same failures give 1 here and 2 under --replay. The --frames cases show that a frame
    // limit does not let a failed load count as a finished run.
    for (const std::string& args :
         {std::string("--scene broken.json"), std::string("--scene broken.json --frames 600"),
          std::string("--scene missing.json --frames 600"), std::string("--level 9999")}) {
        SCOPED_TRACE(args);
        Outcome r = Game(args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(LastLine(r.err).rfind("longarm: ", 0), 0u) << r.err;
    }
    // A good one runs its frames and exits 0.
    EXPECT_EQ(Game("--scene '" LONGARM_ASSETS_DIR "/scenes/SceneMap 1.json' --frames 60").code, 0);
}

TEST_F(RecordInProcess, AFarEndFrameIsNotPlayedOut) {
    // Two events, then an end frame nearly an hour later: the run ends the settle time after the last event.
    Write("far.replay", ReplayOf("level 1", InputReplay::kMaxFrame));
    App::Options options;
    options.headless = true;
    options.replay = (dir_ / "far.replay").string();
    Loop game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    App::GameLoop& loop = game.loop();
    App::Replay& replay = game.replay();
    const long long cap = InputReplay::kSettleFrames + 5 + 2000;  // the settle time, the events, the start-up
    // The cap stops the run if the settle time is not honoured; Finished below then reports the
    // failure without the frames up to kMaxFrame being played.
    while (loop.frames() < cap && loop.Frame()) {
    }
    EXPECT_TRUE(replay.Finished()) << "still running after " << loop.frames() << " frames";
    // Also rules out an end that comes too early, such as right after the release in frame 5.
    EXPECT_GT(loop.frames(), InputReplay::kSettleFrames);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(replay.Finish(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "none\n");
    loop.Stop();
}
