#pragma once
// Keeps the one main camera alive across scene loads; a second main camera is destroyed at once.

#include "platform/core/Component.h"

namespace Assets::Larkspan::Script {

// Put it first on the camera's object, so a duplicate camera never registers.
class MainCamKeepObj : public Platform::Component {
  public:
    void Awake() override;
    void OnDestroy() override;
    // The kept camera object's keeper; nullptr before the first one wakes (tests read it).
    static const MainCamKeepObj* Current() { return instance; }

  private:
    static inline MainCamKeepObj* instance = nullptr;
};

}  // namespace Assets::Larkspan::Script
