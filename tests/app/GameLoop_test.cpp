// The frame loop on a headless display: fixed steps, pause from focus events, quit, last-frame screenshot,
// the start-up scene and the back key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameLoop.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/SdlAccess.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"

namespace fs = std::filesystem;

namespace {

// A store with a change it could not write: counts the tries to write it again.
class StuckStore : public Platform::PrefStore {
  public:
    int retries = 0;
    // Reads hand back the caller's default and writes report failure, so nothing is ever stored
    // here.
    int GetInt(std::string_view, int def) const override { return def; }
    float GetFloat(std::string_view, float def) const override { return def; }
    std::string GetString(std::string_view, std::string_view def) const override { return std::string(def); }
    bool SetInt(std::string_view, int) override { return false; }
    bool SetFloat(std::string_view, float) override { return false; }
    bool SetString(std::string_view, std::string_view) override { return false; }
    bool HasKey(std::string_view) const override { return false; }
    bool DeleteKey(std::string_view) override { return false; }
    bool DeleteAll() override { return false; }
    // Stays true because Retry never succeeds, so each occasion to save leads to another try that
    // can be counted.
    bool Unsaved() const override { return true; }
    bool Retry() override {
        ++retries;
        return false;
    }
};

// Keeps every pause notice in order, so a test can tell one notice from a repeated one, which the
// engine's final state would not show.
struct PauseLog : Platform::Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The engine, scenes, settings, asset roots and network probe are shared by the whole process.
// They are reset before each test, so that nothing left over is picked up, and again after it.
class GameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
        Platform::Assets::SetRoot(LONGARM_ASSETS_DIR "/");
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        // Online, and straight to the home screen without the loading screen's fill.
        Platform::Reachability::SetInterfaceProbe([] { return true; });
        Platform::Settings::Set("skipLoading", "true");
    }
    void TearDown() override {
        Platform::Reachability::Reset();
        Platform::Settings::Clear();
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Backend::SetAssetRoot("");
        Platform::Assets::SetRoot("");
    }

    // Only queues the event; the loop reacts in its next Frame. The loop must have been started,
    // since the event carries the id of its window. SDL copies the event, so the local may go out
    // of scope.
    void Focus(App::GameLoop& loop, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Platform::Backend::DisplayAccess::Window(loop.display()));
        e.window.event = what;
        SDL_PushEvent(&e);
    }
};

// With frames at 0 the loop has no frame count to stop at, so such a test runs as many frames as
// it calls for.
App::Options Headless(long long frames = 0) {
    App::Options o;
    o.headless = true;
    o.frames = frames;
    return o;
}

TEST_F(GameLoopTest, HeadlessFramesAreFixedStepsAndStopAtTheCount) {
    App::GameLoop loop(Headless(5));
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    int calls = 0;
    while (loop.Frame()) ++calls;
    EXPECT_EQ(calls, 4);  // the fifth frame reports the end
    EXPECT_EQ(loop.frames(), 5);
    EXPECT_EQ(Platform::Time::frameCount, 5);
    // Time advances by 1/60 s per frame whatever the real clock says: five frames give about
    // 0.0833 s.
    EXPECT_NEAR(Platform::Time::time, 5.0 / 60.0, 1e-6);
    // A call after the end reports the end again and runs no further frame.
    EXPECT_FALSE(loop.Frame());
    EXPECT_EQ(loop.frames(), 5);
    EXPECT_EQ(loop.exitCode(), 0);
}

TEST_F(GameLoopTest, FocusLossPausesTheEngineAndGameTimeOnce) {
    App::GameLoop loop(Headless());
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    PauseLog* log = Platform::GameObject::Create("probe")->AddComponent<PauseLog>();
    ASSERT_TRUE(loop.Frame());

    // The spurious pair Xvfb sends at start changes nothing.
    Focus(loop, SDL_WINDOWEVENT_FOCUS_LOST);
    // Both events are queued before a single Frame, so the loop must act on where the focus ends
    // up. Acting on each event in turn would log a pause and a resume.
    Focus(loop, SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(log->calls.empty());
    EXPECT_NEAR(Platform::Time::time, 2.0 / 60.0, 1e-6);

    Focus(loop, SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(loop.Frame());
    // Minimising while already paused must not send a second notice; the log checked at the end
    // holds a single true.
    Focus(loop, SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(Platform::Engine::Instance().applicationPaused());
    // Two frames ran while paused, yet the time still stands at the two steps made before.
    EXPECT_NEAR(Platform::Time::time, 2.0 / 60.0, 1e-6);

    // Restoring the window is enough to resume, without a focus event. The resuming frame already
    // counts as a step, which brings the time to 3/60.
    Focus(loop, SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_FALSE(Platform::Engine::Instance().applicationPaused());
    EXPECT_NEAR(Platform::Time::time, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
}

TEST_F(GameLoopTest, GoingToTheBackgroundTriesToSaveWhatIsUnsaved) {
    App::GameLoop loop(Headless());
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    auto owned = std::make_unique<StuckStore>();
    // Install takes over ownership, so this plain pointer is kept for reading the count. It must
    // not be used after the last line, which replaces the store.
    StuckStore* store = owned.get();
    Platform::Prefs::Install(std::move(owned));
    Platform::Prefs::SetRetrySecondsForTest(3600);  // the timer has its first turn only
    ASSERT_TRUE(loop.Frame());
    // Taken after one frame, so that the retry timer's first turn is already in the count and only
    // the pause can add to it.
    const int before = store->retries;
    Focus(loop, SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(loop.Frame());
    Focus(loop, SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(Platform::Engine::Instance().applicationPaused());
    // Two background events make one pause, and so exactly one more try.
    EXPECT_EQ(store->retries, before + 1);
    // The retry interval and the installed store outlive the loop, so both are put back by hand.
    Platform::Prefs::SetRetrySecondsForTest(Platform::Prefs::kRetrySeconds);
    Platform::Prefs::Install(nullptr);
}

TEST_F(GameLoopTest, QuitEndsTheLoopAndTheLastFrameIsTheScreenshot) {
    // The process id keeps test runs going on side by side from sharing one file.
    fs::path shot = fs::temp_directory_path() / ("longarm-loop-" + std::to_string(::getpid()) + ".png");
    App::Options o = Headless();
    o.screenshot = shot.string();
    App::GameLoop loop(o);
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    ASSERT_TRUE(loop.Frame());
    // An ordinary frame writes no picture; only the ending one does.
    EXPECT_FALSE(fs::exists(shot));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.Frame());
    // The frame that receives the quit still runs and is counted, and it is the one saved.
    EXPECT_EQ(loop.frames(), 2);
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_EQ(loop.exitCode(), 0);
    fs::remove(shot);
}

TEST_F(GameLoopTest, TheStartUpSceneOpensTheHomeScreenOfTheMainScene) {
    fs::path shot = fs::temp_directory_path() / ("longarm-home-" + std::to_string(::getpid()) + ".png");
    App::Options o = Headless(30);
    o.screenshot = shot.string();
    App::GameLoop loop(o);
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    EXPECT_NE(Platform::SceneManager::GetSceneByName(App::GameLoop::kStartScene), nullptr);
    // The start-up scene is present right after Start and has to be replaced by MainScene within
    // these 30 frames.
    while (loop.Frame()) {
    }
    EXPECT_NE(Platform::SceneManager::GetSceneByName("MainScene"), nullptr);
    EXPECT_EQ(Platform::SceneManager::GetSceneByName(App::GameLoop::kStartScene), nullptr);
    using Assets::Larkspan::Script::PanelHome;
    ASSERT_NE(PanelHome::instance, nullptr);
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded PNG may come in another pixel layout. Converting fixes the bytes as red, green,
    // blue, alpha, the order the loop below reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    // The Play button: green across the lower middle of the screen.
    int green = 0;
    for (int y = 610; y < 700; ++y)
        for (int x = 150; x < 390; ++x) {
            // Rows are stepped by pitch, the length of a row in bytes, which may be more than the
            // width times 4.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[1] > 150 && p[0] < 140 && p[2] < 140) ++green;
        }
    // The area searched is 240 x 90 = 21600 pixels. Asking for just under a quarter of them leaves
    // room for a caption and for edges that are not green.
    EXPECT_GT(green, 5000);
    SDL_FreeSurface(s);
    fs::remove(shot);
}

TEST_F(GameLoopTest, EscapeGoesBackFromTheDisplayAndIsIgnoredAtHome) {
    App::GameLoop loop(Headless());
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    // Gives the start-up scene time to hand over, since the panels' instances are used from here
    // on.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(loop.Frame());
    using Assets::Larkspan::Script::PanelGameplay;
    using Assets::Larkspan::Script::PanelHome;
    ASSERT_NE(PanelHome::instance, nullptr);
    // Switches the panels by hand, so the test needs no level to be started.
    PanelHome::instance->Hide(false);
    PanelGameplay::instance->Show(false);
    // Fills in both the key symbol and the scancode, as a real key press does. Like the window
    // events, it waits in the queue until the next Frame.
    auto escape = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    };
    escape();
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    EXPECT_FALSE(PanelGameplay::instance->IsVisible());
    // On the home screen the key is ignored: the game goes on; closing the window quits.
    escape();
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(PanelHome::instance->IsVisible());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The earlier Frame returned true after the second escape, so it is this event that ends the
    // loop.
    EXPECT_FALSE(loop.Frame());
    EXPECT_EQ(loop.exitCode(), 0);
}

TEST_F(GameLoopTest, StartFailsWithoutTheStartUpScene) {
    // Overrides the root chosen in SetUp, and must come before Start, which looks for the scene
    // there. TearDown clears it again.
    Platform::Assets::SetRoot("/nonexistent-assets/");
    App::GameLoop loop(Headless(1));
    std::string error;
    EXPECT_FALSE(loop.Start(error));
    EXPECT_NE(error.find("scenes/Startup.json"), std::string::npos) << error;
    // A failed start must leave no display open, and Frame must then refuse to run although the
    // one requested frame was never drawn.
    EXPECT_FALSE(loop.display().IsOpen());
    EXPECT_FALSE(loop.Frame());
}

}  // namespace
