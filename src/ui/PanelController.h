#pragma once
// Puts the screens into their start-up state and decides when the rating and cross-promotion prompts open.

#include "platform/core/Component.h"

namespace Assets::Larkspan::Script {

class PanelController : public Platform::Component {
  public:
    static inline PanelController* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Counts a turn of the cross-promotion prompt and opens it when due (in PanelControllerPrompts.cpp).
    void CheckPush();
    // Counts a turn of the rating prompt and opens it when due, until five stars are given.
    void CheckRate();
};

}  // namespace Assets::Larkspan::Script
