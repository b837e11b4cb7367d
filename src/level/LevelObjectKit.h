#pragma once
// What the level-specific objects share: the round state and the hand of the level being played, the
// switching of object lists, and the one log line of an object that lacks what it needs.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "progress/GameTypes.h"

namespace DrawRope {
class MouseInput;
}

namespace Assets::Larkspan::Script {

class LevelObjectKit {
  public:
    LevelObjectKit() = delete;

    // The level flow's round state; pause while there is no level flow.
    static GameState State();
    // The hand of the level being played, or nullptr.
    static DrawRope::MouseInput* Hand();
    // The hand has been let go while it is on the reward (the drag input's mouseUp and hitReward).
    static bool RewardTaken();
    // Switches every present object of the list; missing entries are skipped.
    static void SetActiveAll(const std::vector<Platform::Ref<Platform::GameObject>>& list, bool on);
    // Logs "<Type>: "<object>" <what>; it stays still" once: the object has nothing to act on.
    static void Inert(const Platform::Component& who, const std::string& what);
};

}  // namespace Assets::Larkspan::Script
