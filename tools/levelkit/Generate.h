#pragma once
// Lays out a level from a recipe and a seed: the room, the reward high up, barriers that force the arm to
// bend, and enemies on and beside them. The layout is only a proposal; the prover decides whether it plays.

#include <cstdint>
#include <string>
#include <vector>

#include "Layout.h"

namespace LevelKit {

struct Range {
    int min = 0;
    int max = 0;
};

struct Recipe {
    float width = 5.4f;    // play area, centred; 4.6 .. 5.4 (narrower rooms get side walls)
    float height = 10.0f;  // play area from the floor up; 6 .. 10 (lower rooms get a ceiling)
    std::vector<Kind> objects{Kind::wall, Kind::pillar, Kind::guard, Kind::dog, Kind::spikes, Kind::laser};
    Range barriers{3, 4};
    Range enemies{1, 2};
    float difficulty = 5.0f;  // target score (see Rating), accepted within `tolerance`
    float tolerance = 1.0f;
    bool oneBendProof = true;  // reject a layout that some one-bend drag wins
    int tries = 400;           // layouts tried at most per level
    float seconds = 60.0f;     // wall seconds at most per level
    bool halloween = false;    // "look = halloween": the event series' seasonal look
    float minLength = 0.0f;    // "length": the hint path is at least this long (world units)

    // Reads "key = value" lines (# starts a comment): width, height, objects (comma list of kinds), barriers
    // and enemies ("3" or "2..4"), difficulty, tolerance, onebend (0/1), tries, seconds, look (normal or
    // halloween), length (the least hint path length). False with a
    // one-line reason.
    bool Set(const std::string& key, const std::string& value, std::string& error);
    bool ReadText(const std::string& text, std::string& error);
    // A recipe that cannot be laid out at all, named: false with the constraint.
    bool Validate(std::string& error) const;
    bool Allows(Kind kind) const;
};

// Small deterministic generator (the same seed gives the same level on every platform).
class Rng {
  public:
    // Seeds are mixed first, so that the streams of neighbouring seeds do not overlap.
    explicit Rng(uint64_t seed);
    uint64_t Next();
    float Uniform(float lo, float hi);  // [lo, hi)
    int Int(int lo, int hi);            // [lo, hi]
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

  private:
    uint64_t state_;
};

// The reasons a layout is given up, for the one-line verdict of a recipe that cannot be met.
enum class Failure { placement, trivial, noPath, hintLost, oneBend, tooEasy, tooHard, similar, count };
const char* FailureText(Failure f);

// One layout for `recipe`, or false with the failure (only `placement` here).
bool LayOut(const Recipe& recipe, Rng& rng, Layout& out, Failure& why);

// The hand's box in the root's space for this recipe: x -w..w, y lo..hi.
struct Room {
    float halfWidth, floor, top;
    float HandTop() const;  // highest centre of the hand
};
Room RoomOf(const Recipe& recipe);

}  // namespace LevelKit
