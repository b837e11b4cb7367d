#pragma once
// The challenge levels' persistent states (locked, coins to win, won), one store key per level; a data asset
// "MapChallengeController" bounds which levels may be written.

#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

// Stored by name under "MapChallenge_<index>".
enum class MapChallengeState : int { isLock = 0, isUnlock = 1, isCoinRemain = 2 };

class MapChallengeController : public Platform::Object {
  public:
    std::vector<MapChallengeState> listMapChallengeState;  // one entry per challenge level

    void Fields(Platform::FieldVisitor& f) { f("listMapChallengeState", listMapChallengeState); }

    // The stored state; a fresh install reads level 0 as isCoinRemain and every other level as isLock.
    static MapChallengeState GetState(int id);
    // Ignored for an id outside the asset's list (or when the asset cannot be loaded).
    static void SetState(int id, MapChallengeState value);
    // The asset's list; empty when it cannot be loaded.
    static std::vector<MapChallengeState>& GetListmapChallengeInfo();
    static const char* NameOf(MapChallengeState state);
    // Opens the level grid's challenge tab once the normal series is passed up to the level's required
    // count, by wins and skips alike (a stored profile that skipped there opens on its next look).
    static void UnlockSeriesIfReached();
};

}  // namespace Assets::Larkspan::Script
