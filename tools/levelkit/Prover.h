#pragma once
// Plays level files headless with the real rope and the headless bot: a hint path (optionally after a wait),
// the straight drag, every drag with one bend on a grid over the room; and rates a level from what it saw.

#include <string>
#include <vector>

#include "Layout.h"
#include "level/LevelSession.h"
#include "platform/core/Vector.h"

namespace LevelKit {

// Sets up the engine for headless play the way the level checker does: no log output (warnings are kept for
// the caller), a preference store that keeps nothing, a network that is always there.
void InitHeadless(const std::string& assets);
// Warnings and errors logged since the last call.
std::vector<std::string> TakeLog();

// Of the level playing now: the least gap between the hand's circle and any barrier or enemy along the path
// (world points) as the level stands, sampled every 0.05 units (1 or more reads 1); and the
// places the arm bends round (bend points within 0.6 of the one before count once).
float Clearance(const std::vector<Platform::Vector2>& points);
int ArmBends();

struct Play {
    std::string result;  // "win", "lose", "none", or "error: ..." when the level did not start
    double seconds = 0;  // game seconds from the press to the release
    int bends = 0;       // bends of the arm when the hand was let go
};

class Prover {
  public:
    // Loads the main scene; false with a reason.
    bool Open(const std::string& mainScene, std::string& error);
    // The hint path of `file` (world points, from the hand), pressed after `waitSeconds` of play.
    // `speed`: the finger's logical pixels per frame at most (the bot's 30 by default; a person is slower).
    // `waits`: seconds the hand holds at each marker (the hint's HintWait markers).
    Play PlayPath(const std::string& file, const std::vector<Platform::Vector2>& points,
                  double waitSeconds = 0, float speed = 30.0f, std::vector<float> waits = {});
    Play PlayStraight(const std::string& file);
    // Fewest bends of a winning drag among the straight one (0) and drags through one point of a
    // `columns` x `rows` grid over the view (1); 2 means more: the level checker's --bends search. `tried`
    // counts the drags played.
    int FewestBends(const std::string& file, int columns, int rows, int* tried = nullptr);
    // The hint path's markers in world space, and the reward's position, as the level plays them.
    bool ReadLevel(const std::string& file, std::vector<Platform::Vector2>& hint, Platform::Vector2& reward,
                   Platform::Vector2& hand, std::string& error);
    // The waits of the hint's markers of the level ReadLevel read last.
    const std::vector<float>& waits() const { return waits_; }
    long long frames() const { return session_.frames; }
    double step() const { return session_.step; }

  private:
    bool Start(const std::string& file, std::string& error);
    Assets::Larkspan::Script::LevelSession session_;
    std::vector<float> waits_;
};

}  // namespace LevelKit
