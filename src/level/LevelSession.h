#pragma once
// Plays levels headless with fixed steps and no drawing: the main scene loaded once, a level started by its
// map number or from a scene file, frames stepped, a LevelBot's drag played to its result. The level
// checker, the replay tests and the level bench run the game through it.

#include <functional>
#include <string>

#include "level/LevelBot.h"

namespace Assets::Larkspan::Script {

class LevelSession {
  public:
    double step = 1.0 / 60.0;  // seconds of game time per frame
    long long frames = 0;      // frames stepped since Open
    // Runs after every frame (drawing or watching for screenshots); empty: nothing.
    std::function<void()> afterFrame;

    // Loads the main scene from `mainSceneFile` (a file path) in place of everything and runs it until its
    // level flow controller exists. False with a one-line reason.
    bool Open(const std::string& mainSceneFile, std::string& error);
    // Starts the level of map number `map` (SceneMap <map>) through the level flow and runs frames until it
    // plays. False with a reason when the map is not in the level list or does not start.
    bool StartLevel(int map, std::string& error);
    // Starts challenge level `index` of the challenge list (its challenge layer on) and runs frames until it
    // plays.
    bool StartChallenge(int index, std::string& error);
    // The same for a level scene file.
    bool StartScene(const std::string& file, std::string& error);

    // One fixed step of the whole game.
    void Frame();
    // Steps the bot frame by frame until it lets go, then until the round has a result (the rope return
    // included) or `settleSeconds` pass without one. "win", "lose" or "none".
    std::string Play(LevelBot& bot, double settleSeconds = 3.0);
    // The round's result now: "win", "lose" or "none" (still playing, returning or never started).
    static std::string Result();
    // Closes what covers the level before a player starts one by a button: the loading screen, home, the
    // result pop-ups and their prompts.
    static void CloseScreens();
    // A skin offer over the level's start is declined, as a player who only wants to play does.
    static void DeclineSkinOffer();

  private:
    bool WaitForPlay(const std::string& sceneName, std::string& error);
};

}  // namespace Assets::Larkspan::Script
