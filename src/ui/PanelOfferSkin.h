#pragma once
// The skin offer pop-up during play: pauses the round while it is open.

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelOfferSkin : public PanelBase {
  public:
    static inline PanelOfferSkin* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Pauses the round and moves the next offer 5 levels on, then shows.
    void Show(bool playSoundClick) override;
};

}  // namespace Assets::Larkspan::Script
