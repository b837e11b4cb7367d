#pragma once
// The home screen: Play, the level select, the shop and the settings; the hub the other screens return to.

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelHome : public PanelBase {
  public:
    static inline PanelHome* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Home music with the click flag, the level scene unloaded, then shown.
    void Show(bool playSoundClick) override;
    // Continues the series the player was last in, at its stored index clamped to the list.
    void ButtonPlay();
    void ButtonSelectLv();
};

}  // namespace Assets::Larkspan::Script
