// The frame loop on a headless display: fixed steps, pause from focus events, quit, last-frame screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "GameLoop.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/SdlAccess.h"

namespace fs = std::filesystem;

namespace {

struct PauseLog : Platform::Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class GameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
        Platform::Engine::Instance().Reset();
    }
    void TearDown() override {
        Platform::Engine::Instance().Reset();
        Platform::Backend::SetAssetRoot("");
    }

    void Focus(App::GameLoop& loop, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Platform::Backend::DisplayAccess::Window(loop.display()));
        e.window.event = what;
        SDL_PushEvent(&e);
    }
};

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
    EXPECT_NEAR(Platform::Time::time, 5.0 / 60.0, 1e-6);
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
    Focus(loop, SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(log->calls.empty());
    EXPECT_NEAR(Platform::Time::time, 2.0 / 60.0, 1e-6);

    Focus(loop, SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(loop.Frame());
    Focus(loop, SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(Platform::Engine::Instance().applicationPaused());
    EXPECT_NEAR(Platform::Time::time, 2.0 / 60.0, 1e-6);

    Focus(loop, SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(loop.Frame());
    EXPECT_FALSE(Platform::Engine::Instance().applicationPaused());
    EXPECT_NEAR(Platform::Time::time, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
}

TEST_F(GameLoopTest, QuitEndsTheLoopAndTheLastFrameIsTheScreenshot) {
    fs::path shot = fs::temp_directory_path() / ("longarm-loop-" + std::to_string(::getpid()) + ".png");
    App::Options o = Headless();
    o.screenshot = shot.string();
    App::GameLoop loop(o);
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    ASSERT_TRUE(loop.Frame());
    EXPECT_FALSE(fs::exists(shot));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.Frame());
    EXPECT_EQ(loop.frames(), 2);
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_EQ(loop.exitCode(), 0);
    fs::remove(shot);
}

TEST_F(GameLoopTest, TheSceneIsDrawnOverTheBackdrop) {
    fs::path shot = fs::temp_directory_path() / ("longarm-scene-" + std::to_string(::getpid()) + ".png");
    App::Options o = Headless(2);
    o.screenshot = shot.string();
    App::GameLoop loop(o);
    std::string error;
    ASSERT_TRUE(loop.Start(error)) << error;
    auto* camera = Platform::GameObject::Create("Main Camera")->AddComponent<Platform::Camera>();
    camera->backgroundColor = {0.0f, 1.0f, 0.0f, 1.0f};
    while (loop.Frame()) {
    }
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    // The camera's clear covers the title screen: the whole frame is its green.
    for (int y : {5, 480, 950}) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 270 * 4;
        EXPECT_EQ(p[0], 0) << y;
        EXPECT_EQ(p[1], 255) << y;
    }
    SDL_FreeSurface(s);
    fs::remove(shot);
}

TEST_F(GameLoopTest, StartFailsWithoutTheFont) {
    Platform::Backend::SetAssetRoot("/nonexistent-assets");
    App::GameLoop loop(Headless(1));
    std::string error;
    EXPECT_FALSE(loop.Start(error));
    EXPECT_NE(error.find("fonts/NotoSans-Game.ttf"), std::string::npos) << error;
    EXPECT_FALSE(loop.display().IsOpen());
    EXPECT_FALSE(loop.Frame());
}

}  // namespace
