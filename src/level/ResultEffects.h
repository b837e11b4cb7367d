#pragma once
// The effects a level's result spawns (hit sparks, the win's confetti and stars): they belong to that
// result, so the next level, a replay or the home screen clears the ones still playing.

#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

class ResultEffects {
  public:
    ResultEffects() = delete;
    // A copy of `effect` under `parent` (a root when none), switched on and remembered until Clear.
    static Platform::GameObject* Spawn(const Platform::GameObject& effect,
                                       Platform::Transform* parent = nullptr);
    // Switches off and destroys every spawned effect that still exists.
    static void Clear();
    // How many spawned effects still exist.
    static int Live();
};

}  // namespace Assets::Larkspan::Script
