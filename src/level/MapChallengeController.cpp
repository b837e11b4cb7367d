/*
 * Keeps each challenge level's state as a word in the preferences and decides when the challenge
 * mode opens. Reads come straight from the preferences, while writes go first through the asset's
 * list, whose size limits the ids accepted, and then to the preferences. Both sides share one key
 * format and one set of state names, so changing either would orphan stored progress.
 */
#include "level/MapChallengeController.h"

#include <string>

#include <algorithm>

#include "level/GameplayController.h"
#include "platform/prefs/Prefs.h"
#include "progress/ResourceAsset.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

namespace {
ResourceAsset<MapChallengeController>& Asset() {
    static ResourceAsset<MapChallengeController> asset("MapChallengeController");
    return asset;
}
std::string KeyOf(int id) {
    return "MapChallenge_" + std::to_string(id);
}
}  // namespace

const char* MapChallengeController::NameOf(MapChallengeState state) {
    switch (state) {
        case MapChallengeState::isLock:
            return "isLock";
        case MapChallengeState::isUnlock:
            return "isUnlock";
        case MapChallengeState::isCoinRemain:
            return "isCoinRemain";
    }
    return "isLock";
}

MapChallengeState MapChallengeController::GetState(int id) {
    std::string stored = Platform::Prefs::GetString(KeyOf(id), "isLock");
    // Level 0 is read again with another fallback, which counts only while its key has no value.
    if (id == 0) stored = Platform::Prefs::GetString(KeyOf(id), "isCoinRemain");
    if (stored == "isUnlock") return MapChallengeState::isUnlock;
    if (stored == "isCoinRemain") return MapChallengeState::isCoinRemain;
    // Text that matches neither name, including a damaged entry, reads as locked.
    return MapChallengeState::isLock;
}

void MapChallengeController::SetState(int id, MapChallengeState value) {
    std::vector<MapChallengeState>& list = GetListmapChallengeInfo();
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return;
    list[static_cast<size_t>(id)] = value;
    Platform::Prefs::SetString(KeyOf(id), NameOf(value));
}

std::vector<MapChallengeState>& MapChallengeController::GetListmapChallengeInfo() {
    static std::vector<MapChallengeState> none;
    MapChallengeController* asset = Asset().Value();
    if (!asset) {
        // The caller gets a mutable reference to this shared list, so anything added to it is
        // dropped before it is handed out again.
        none.clear();
        return none;
    }
    return asset->listMapChallengeState;
}

void MapChallengeController::UnlockSeriesIfReached() {
    using VC = VariableController;
    const GameplayController* gc = GameplayController::instance;
    if (!gc || gc->listMapChallengeId.empty() || VC::UnlockChallengeMode()) return;
    // The level's index reached is the count of levels passed; the highest index is capped at the last level.
    const int passed = std::max(VC::CurrentMapId(), VC::HighestMapIdAvailable());
    // With a current index of 12, a highest of 15 and a requirement of 15, the larger value meets
    // the requirement and the mode opens.
    if (passed >= gc->mapsToUnlockChallenge) VC::SetUnlockChallengeMode(true);
}

}  // namespace Assets::Larkspan::Script
