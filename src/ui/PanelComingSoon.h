#pragma once
// The pop-up that tells the player there is no further level yet; its back button leads home.

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelComingSoon : public PanelBase {
  public:
    static inline PanelComingSoon* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Pauses the round, then shows.
    void Show(bool playSoundClick) override;
    void ButtonBack();
};

}  // namespace Assets::Larkspan::Script
