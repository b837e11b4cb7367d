#pragma once
// The real game, headless: the shipped start-up and main scenes over a temporary assets folder whose level
// scenes are small fixture levels, driven by pointer events through the real routing. A test that wants
// pictures opens the headless display too.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector.h"
#include "platform/render/Display.h"

namespace GameTest {

using Platform::Vector2;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class GameWorld : public ::testing::Test {
  protected:
    // True: the shipped level scenes instead of the fixture level.
    virtual bool ShippedLevels() const { return false; }
    void SetUp() override;
    void TearDown() override;

    // Builds the assets folder and opens the game (the start-up scene, then the main scene) until the home
    // screen is up; with `withDisplay` the frames can be drawn on a headless display of width x height
    // output pixels (the layout is 1080 units wide and as tall as that shape asks).
    void Open(bool withDisplay = false, int width = 540, int height = 960);
    // Runs frames of 1/60 s (drawing them too when the display is open and drawEveryFrame is set).
    void Frames(int n = 1);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The object at a path from a scene root ("Canvas/Home/Content/Play"); fails the test when missing.
    Platform::GameObject& Object(const std::string& path) const;
    bool Shown(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    // Presses and releases the pointer on the middle of a user-interface object, one frame apart.
    void Tap(const std::string& path);
    // The pointer in world units (through the main camera).
    void Down(Vector2 world);
    void Move(Vector2 world);
    void Up(Vector2 world);
    // Drags from the hand's rest point through `points` (world units, the level root's frame at play),
    // moving the pointer a little every frame; `release` ends the drag at the last point.
    void Drag(const std::vector<Vector2>& points, bool release = true);
    // Plays the level on screen now: Play on the home screen, frames until the round is in play.
    void PlayFromHome();
    void WaitForPlay(int limit = 30);
    // Wins the fixture level by carrying the reward home round both walls; the flow starts its timers.
    void WinLevel();
    // Loses it by touching the guard.
    void LoseLevel();

    // Writes the frame drawn last as "<name>.png" in the test's folder (and a copy under $LONGARM_SHOTS
    // when that is set); returns the file.
    std::string SaveFrame(const std::string& name);
    // How many pixels of a picture's rectangle [x0, x1) x [y0, y1) (output pixels from the top-left
    // corner) pass `test`.
    int Count(const std::string& png, int x0, int y0, int x1, int y1, bool (*test)(Rgb)) const;

    long Requests(const std::string& what) const;
    Assets::Larkspan::Script::GameplayController& gc() const {
        return *Assets::Larkspan::Script::GameplayController::instance;
    }

    std::filesystem::path root;
    std::unique_ptr<Platform::Display> display;
    bool drawEveryFrame = false;
    bool declineSkinOffer =
        true;  // WaitForPlay answers a skin offer with its decline button, as a player may  // pictures are
               // drawn when saved; this draws every frame as the game does

  private:
    Vector2 ToLogical(Vector2 world) const;
};

}  // namespace GameTest
