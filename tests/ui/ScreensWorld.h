#pragma once
// A headless main scene for the screens around play: the level flow, the home, HUD and result panels, and the
// shipped prefabs of the level grid, coming-soon, loading, rating, cross-promotion and offline pop-ups, all
// under one 1080 x 1920 canvas. Level scenes are small rope levels written to a temporary assets folder; the
// internet's reachability is what `online` says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Vector.h"

namespace ScreensTest {

using namespace Assets::Larkspan::Script;
using Platform::Vector2;

class ScreensWorld : public ::testing::Test {
  protected:
    // What Boot builds: the number of normal levels and the screen size (the template follows from it).
    int levelCount = 3;
    int screenWidth = 1080, screenHeight = 1920;
    bool skipLoading = true;  // the loading screen closes at once (the developer switch's setting)

    void SetUp() override;
    void TearDown() override;
    // Builds the world from the fields above; every test calls it (after changing them, if it does).
    void Boot();

    // Frames of 1/60 s, each followed by the canvas layout that drawing would run.
    static void Frames(int n = 1);
    static void Seconds(float s);
    // Presses and releases at the centre of the UI object at `path`, through the real pointer routing.
    static void Tap(const std::string& path);
    static Platform::GameObject* Object(const std::string& path);
    static bool Active(const std::string& path);
    // SetupMap(index) and frames until the level plays (or `limit` frames pass).
    void StartLevel(int index, int limit = 10);
    long Requests(const std::string& what) const;

    GameplayController& gc() const { return *GameplayController::instance; }

    bool online = true;
    bool booted = false;
    std::filesystem::path root;
    std::vector<std::string> log;       // info lines and above while the world runs
    std::vector<std::string> debugLog;  // debug lines while the world runs
};

}  // namespace ScreensTest
