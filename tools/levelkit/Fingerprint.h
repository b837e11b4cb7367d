#pragma once
// A level's layout as a coarse picture, for telling near-duplicates apart: a grid over the view marks the
// cells that barriers, enemies, the reward and the thief take, read from the loaded level's colliders.
// Two layouts are compared cell by cell, also with one of them mirrored left to right.

#include <bitset>
#include <string>

namespace LevelKit {

struct Fingerprint {
    static constexpr int kColumns = 18,
                         kRows = 32;  // cells of 0.31 x 0.31 over root x -2.8..2.8, y -4.75..5.25
    static constexpr int kCells = kColumns * kRows;
    enum Channel { barrier, enemy, reward, thief, channels };
    std::bitset<kCells> cells[channels];

    // Of the level that is playing now (its root lowered as in play); empty when none plays.
    static Fingerprint OfPlayingLevel();
    Fingerprint Mirrored() const;
    // Shared cells over cells taken by either, summed over the channels: 1 for the same layout, 0 for
    // layouts that share nothing. The larger of the plain and the mirrored comparison.
    static float Similarity(const Fingerprint& a, const Fingerprint& b);
    int Count() const;
};

// Layouts at least this similar are near-duplicates.
constexpr float kNearDuplicate = 0.6f;

}  // namespace LevelKit
