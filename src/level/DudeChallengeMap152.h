#pragma once
// The walking character that walks on after the round ends: its per-frame step does nothing.

#include "level/DudeChallengeAnim.h"

namespace Assets::Larkspan::Script {

class DudeChallengeMap152 : public DudeChallengeAnim {
  public:
    void Update() override {}
};

}  // namespace Assets::Larkspan::Script
