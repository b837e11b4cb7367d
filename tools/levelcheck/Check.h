#pragma once
// What the level checker's parts share: its options, a level file to check, and starting one.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "level/GameplayController.h"
#include "level/LevelSession.h"
#include "platform/core/Assets.h"
#include "platform/core/Vector.h"

namespace LevelCheckTool {

namespace fs = std::filesystem;
using Assets::Larkspan::Script::GameplayController;
using Assets::Larkspan::Script::LevelSession;

struct Options {
    std::string assets;
    std::string mainScene;
    std::string replays;
    std::string shots;
    std::string csv;
    bool verbose = false;
    bool bends = false;
    bool challenge = false;
    std::string config;  // --config FILE: the body-following authoring step on that level file      //
                         // --challenge: the challenge series instead of the level files
    int gridX = 20, gridY = 36;  // points of the one-bend search across and up the room
    bool via = false;            // --via X,Y: the one-bend search tries this world point alone
    Platform::Vector2 viaPoint{};
    std::vector<std::string> files;
};

struct Level {
    fs::path file;
    int map = 0;
};

// Starts the level through the level list when it is one of the series, else from its file.
inline bool Start(LevelSession& session, const Level& level, std::string& error) {
    GameplayController* gc = GameplayController::instance;
    const bool listed =
        gc && level.map > 0 &&
        std::find(gc->listMapId.begin(), gc->listMapId.end(), level.map) != gc->listMapId.end();
    const fs::path expected = fs::path(Platform::Assets::Root()) / "scenes" / level.file.filename();
    std::error_code ec;
    if (listed && fs::equivalent(level.file, expected, ec)) return session.StartLevel(level.map, error);
    return session.StartScene(level.file.string(), error);
}

// The fewest bends of a winning drag with one intermediate point, searched on a grid (see SearchOneBend).
struct BendSearch {
    bool won = false;
    Platform::Vector2 via{};
    int tried = 0;
    int unconfirmed = 0;  // wins that a fresh game did not repeat
    double seconds = 0.0;
};
BendSearch SearchOneBend(LevelSession& session, const Level& level, const Options& o);
// The challenge series, one line per level; the count of failures.
int CheckChallenges(LevelSession& session);
// The authoring step of body following for one level file: builds the arm and timing from the hint path
// and writes them into the file. 0 on success; otherwise one line on stderr and 1.
int ConfigureFollow(LevelSession& session, const std::string& file);

}  // namespace LevelCheckTool
