#pragma once
// Keeps the object it sits on across scene loads, and does nothing else.

#include "platform/core/Component.h"

namespace Assets::Larkspan::Script {

class CC_KeepObjects : public Platform::Component {
  public:
    void Awake() override;
};

}  // namespace Assets::Larkspan::Script
