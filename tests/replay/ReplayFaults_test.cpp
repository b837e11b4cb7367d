// Level options that cannot be played end the run: a broken scene under --replay exits 2 with its line, a
// failed --scene in a headless run exits 1, and a replay runs no longer than its last event and the settle
// time, however far its end frame lies.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameLoop.h"
#include "Replay.h"
#include "level/InputReplay.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/backend/AssetFile.h"

namespace Game {
// Declared by hand, without a header. ReplayOf writes this value into its version line, since a
// replay naming another version is refused and that refusal would hide the fault under test.
const char* Version();
}

namespace fs = std::filesystem;
using Assets::Larkspan::Script::InputReplay;

namespace {

// A file that cannot be opened gives an empty string, not an error, because nothing is inserted
// from its buffer.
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

class ReplayFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side apart; clearing the
        // folder first drops leftovers of an earlier run with the same id.
        dir_ = fs::temp_directory_path() / ("longarm-faults-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The game program, headless, from the temporary folder; a run that does not end is stopped after 120 s
    // (and fails the test) instead of holding the suite up.
    Outcome Game(const std::string& args) {
        // After the cd, relative names in args, the data folder and both output files all lie in
        // dir_. The shell splits args, so a caller must quote names with spaces itself.
        std::string cmd = "cd '" + dir_.string() +
                          "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 '" +
                          LONGARM_BINARY_DIR "/longarm' --headless --data-dir data " + args +
                          " >out.txt 2>err.txt </dev/null";
        int status = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(dir_ / "out.txt");
        r.err = ReadFile(dir_ / "err.txt");
        return r;
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    static std::string LastLine(const std::string& text) {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        // Without a line break find_last_of gives npos, and npos + 1 wraps to 0, so the whole text
        // comes back. For "a\nb" the break is at 1 and the result starts at 2, giving "b".
        return t.substr(t.find_last_of('\n') + 1);
    }
    // The end must be 5 or more, because the parser refuses an end frame before the last event,
    // here the release in frame 5.
    std::string ReplayOf(const std::string& level, long long end) const {
        return std::string("longarm-replay 1\nversion ") + Game::Version() + "\n" + level +
               "\nstep 0.016666666666666666\narea 1080 1920\nevents\n0 down 10 10\n5 up 10 10\nend " +
               std::to_string(end) + "\nresult none\n";
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ReplayFaults, ABrokenSceneEndsAReplayWithItsLineAndExitTwo) {
    Write("broken.json", "{\"name\": broken");
    // Valid JSON, unlike broken.json, so the failure has to come from its content and not its
    // syntax.
    Write("notalevel.json", "{\"objects\": []}");
    for (const char* scene : {"broken.json", "notalevel.json"}) {
        SCOPED_TRACE(scene);
        // The scene is named both in the replay and by --scene, because a replay of a scene file
        // is refused without that option.
        Write("it.replay", ReplayOf(std::string("scene ") + scene, 40));
        Outcome r = Game(std::string("--scene ") + scene + " --replay it.replay");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(LastLine(r.err).rfind("longarm: ", 0), 0u) << r.err;
        EXPECT_NE(LastLine(r.err).find(scene), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "no result is printed for a level that never played: " << r.out;
    }
}

TEST_F(ReplayFaults, AFailedSceneInAHeadlessRunExitsOne) {
    Write("broken.json", "{\"name\": broken");
    // A frame limit must not turn a failed load into a success, so broken.json is tried with and
    // without one.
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

// Runs the loop inside the test process, where its frame count can be read. The engine, scene,
// asset and log state is global, so it is set back afterwards for the tests that follow.
class ReplayBound : public ReplayFaults {
  protected:
    void SetUp() override {
        ReplayFaults::SetUp();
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
        ReplayFaults::TearDown();
    }
};

TEST_F(ReplayBound, AFarEndFrameIsNotPlayedOut) {
    // Two events, then an end frame nearly an hour later: the run ends the settle time after the last event.
    Write("far.replay", ReplayOf("level 1", InputReplay::kMaxFrame));
    App::Options options;
    options.headless = true;
    options.replay = (dir_ / "far.replay").string();
    App::Replay replay;
    std::string error;
    ASSERT_TRUE(replay.Prepare(options, error)) << error;
    Platform::Prefs::Install(nullptr);
    App::GameLoop loop(options);
    loop.SetReplay(&replay);
    ASSERT_TRUE(loop.Start(error)) << error;
    // The cap keeps a failure short: without it, a loop that ignored the settle time would run on
    // towards kMaxFrame.
    const long long cap = InputReplay::kSettleFrames + 5 + 2000;  // the settle time, the events, the start-up
    while (loop.frames() < cap && loop.Frame()) {
    }
    EXPECT_TRUE(replay.Finished()) << "still running after " << loop.frames() << " frames";
    // Guards the other side: a run that ended straight after the release in frame 5 would pass the
    // check above but not this one.
    EXPECT_GT(loop.frames(), InputReplay::kSettleFrames);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(replay.Finish(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "none\n");
    loop.Stop();
}
