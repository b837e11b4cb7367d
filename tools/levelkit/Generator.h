#pragma once
// Proposes and proves one level: lays out seeded layouts for a recipe until one plays as wanted. A layout is
// kept when the straight drag does not win, one of its candidate paths wins when the bot plays it with the
// real rope, its rating lands on the target difficulty, no drag with one bend wins (when asked) and it is not
// like a level already made. The search is bounded by tries and seconds.

#include <functional>
#include <string>
#include <vector>

#include "Fingerprint.h"
#include "Generate.h"
#include "Layout.h"
#include "Prover.h"

namespace LevelKit {

// What the prover measured on a level's hint path.
struct Rating {
    int bends = 0;           // bends of the arm when the hand is let go on the reward
    float length = 0;        // length of the hint path, world units
    float clearance = 0;     // least gap of the hand to a barrier or an enemy along it
    float window = -1;       // timing levels: share of start times (over a patrol's cycle) that win; -1: none
    int fewest = -1;         // fewest bends of a winning drag: 0, 1, 2 (= more); -1 not searched
    double hintSeconds = 0;  // game seconds of the hint drag
    float Score() const;
};
// score = bends + length / 4 + 1.5 x tightness + 2 x (1 - window): tightness 0 at a clearance of 0.3 or
// more, 1 at 0.05 or less; the last term only on timing levels.

struct Outcome {
    bool accepted = false;
    Layout layout;
    Rating rating;
    int layouts = 0;     // layouts laid out
    int played = 0;      // drags played
    double seconds = 0;  // wall seconds
    int failures[static_cast<int>(Failure::count)] = {};
    float bestScore = -1;  // of the playable layouts that missed the target, the closest
    // The constraint that failed most often, as a line.
    std::string Verdict(const Recipe& recipe) const;
};

class Generator {
  public:
    Generator(Prover& prover, std::string workDir) : prover_(prover), workDir_(std::move(workDir)) {}
    // Levels the new one must not resemble (Fingerprint::Similarity below kNearDuplicate).
    std::vector<Fingerprint> unlike;
    // Called now and then during the search with the outcome so far.
    std::function<void(const Outcome&)> progress;

    Outcome Propose(const Recipe& recipe, uint64_t seed, const std::string& sceneName);
    // Plays a written level's hint path and rates it (the fewest-bends search only when `bends`).
    bool RateFile(const std::string& file, const Layout& layout, bool bends, Rating& out, Outcome* counts);

  private:
    std::string Write(const Layout& layout) const;
    float MeasuredClearance(const std::string& file, const Layout& layout);
    Prover& prover_;
    std::string workDir_;
};

// Points in the level root's space to the world space a playing level has (its root lowered).
std::vector<Platform::Vector2> ToWorld(const std::vector<Platform::Vector2>& local);

}  // namespace LevelKit
