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
    // The cross-promotion prompt opens only for a promoted game; there is no promotion service yet.
    void CheckPush();
    // The rating prompt's counters need the remote values, which are not built yet.
    void CheckRate();
};

}  // namespace Assets::Larkspan::Script
