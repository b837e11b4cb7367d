#pragma once
// The home screen: Play, the level select, the shop and the settings; the hub the other screens return to.

#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelHome : public PanelBase {
  public:
    static inline PanelHome* instance = nullptr;

    Platform::Ref<Platform::Text> txtLevel;  // optional: the level Play starts ("LEVEL 3")

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("txtLevel", txtLevel);
    }
    // Home music with the click flag, the level scene unloaded, then shown.
    void Show(bool playSoundClick) override;
    void Hide(bool playSoundClick) override;
    // Continues the series the player was last in, at its stored index clamped to the list.
    void ButtonPlay();
    // The level select, settings and shop open over this screen (each once it exists).
    void ButtonSelectLv();
    void ButtonSetting();
    void ButtonShop();
    void ButtonMoregames();
    // The label of the level Play starts: the term "level" upper-cased and the 1-based index.
    void RefreshLevelLabel();
};

}  // namespace Assets::Larkspan::Script
