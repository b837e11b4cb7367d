#pragma once
// A level's hint: draws the path to the reward when the player asks for it.

#include "platform/core/Component.h"

namespace Assets::Larkspan::Script {

class HintController : public Platform::Component {
  public:
    // Draws the hint and marks the free hint as used.
    virtual void CreateHint();
};

}  // namespace Assets::Larkspan::Script
