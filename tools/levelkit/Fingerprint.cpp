/*
 * Reduces the level in play to a coarse grid of marked cells, one bit set per channel, so that two
 * levels can be compared by the cells they share. OfPlayingLevel samples the live physics scene
 * and therefore needs a loaded map; the other functions work on the stored bits alone.
 */
#include "Fingerprint.h"

#include <cmath>

#include "Layout.h"
#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "rope/RopeControl.h"

namespace LevelKit {

using Assets::Larkspan::Script::GameplayController;
using Assets::Larkspan::Script::MapController;

namespace {

// Shared cells over cells marked in either, summed across channels before dividing: 30 shared of
// 40 marked gives 0.75. Two empty fingerprints count as identical.
float Compare(const Fingerprint& a, const Fingerprint& b) {
    size_t both = 0, either = 0;
    for (int c = 0; c < Fingerprint::channels; ++c) {
        both += (a.cells[c] & b.cells[c]).count();
        either += (a.cells[c] | b.cells[c]).count();
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

}  // namespace

Fingerprint Fingerprint::OfPlayingLevel() {
    Fingerprint f;
    GameplayController* gc = GameplayController::instance;
    MapController* map = gc ? gc->mapController.Get() : nullptr;
    DrawRope::RopeControl* rc = map ? map->ropeControl.Get() : nullptr;
    if (!map || !rc) return f;
    // The order must match channel indices 0 to 2, since `ch` indexes both arrays.
    const int masks[] = {rc->BarrierMask(), DrawRope::RopeControl::LayerBit("Enemy"),
                         DrawRope::RopeControl::LayerBit("Reward")};
    // Without a player the position lies far off the grid, so no thief cell is set.
    const Platform::Vector2 thiefAt =
        map->objPlayer ? map->objPlayer->transform().position().XY() : Platform::Vector2{-100.0f, -100.0f};
    const float w = 5.6f / kColumns, h = 10.0f / kRows;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Cell centres lie symmetrically about x = 0, which lets Mirrored flip a level by
            // swapping columns.
            const Platform::Vector2 p{-2.8f + w * (static_cast<float>(c) + 0.5f),
                                      -4.75f + h * (static_cast<float>(r) + 0.5f) + kRootDrop};
            const int cell = r * kColumns + c;
            for (int ch = 0; ch < 3; ++ch)
                if (masks[ch] && Platform::Physics2D::OverlapCircle(p, 0.12f, masks[ch]))
                    f.cells[ch].set(cell);
            // The thief's figure: about 1.2 wide and 1.6 high round his position.
            if (std::fabs(p.x - thiefAt.x) < 0.6f && std::fabs(p.y - thiefAt.y) < 0.8f)
                f.cells[thief].set(cell);
        }
    return f;
}

Fingerprint Fingerprint::Mirrored() const {
    Fingerprint m;
    for (int ch = 0; ch < channels; ++ch)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (cells[ch].test(r * kColumns + c)) m.cells[ch].set(r * kColumns + (kColumns - 1 - c));
    return m;
}

// Mirroring one side is enough, because flipping both leaves the shared cells unchanged in number.
float Fingerprint::Similarity(const Fingerprint& a, const Fingerprint& b) {
    return std::max(Compare(a, b), Compare(a, b.Mirrored()));
}

int Fingerprint::Count() const {
    int n = 0;
    for (const auto& c : cells) n += static_cast<int>(c.count());
    return n;
}

}  // namespace LevelKit
