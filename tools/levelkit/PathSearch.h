#pragma once
// Candidate hand paths for a layout: a graph of points just off the barriers' corners and round pillars and
// enemies, joined where the hand fits between, searched for several short routes from the hand to the reward.
// Only a guess at what wins: the headless bot plays each one with the real rope.

#include <vector>

#include "Generate.h"
#include "Layout.h"

namespace LevelKit {

using Path = std::vector<Vector2>;

// Up to `count` different routes, shortest first; each starts at the hand's rest point and ends on the
// reward. Empty when the reward cannot be reached round the barriers.
std::vector<Path> CandidatePaths(const Layout& layout, const Room& room, int count, Rng& rng);

// Whether the hand's circle moved from a to b stays `gap` clear of every shape (barriers and enemies).
bool SegmentClear(const Layout& layout, Vector2 a, Vector2 b, float wallGap, float enemyGap);
float PathLength(const Path& path);

}  // namespace LevelKit
