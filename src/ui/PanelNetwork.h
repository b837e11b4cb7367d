#pragma once
// The pop-up that blocks play while the internet is unreachable.

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelNetwork : public PanelBase {
  public:
    static inline PanelNetwork* instance = nullptr;

    Platform::Ref<Platform::GameObject> panelLoad;  // waiting indicator of a retry

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("panelLoad", panelLoad);
    }
    // True when the internet is reachable: the pop-up closes and a shown HUD resumes play. Otherwise the
    // pop-up opens and a shown HUD pauses the round. There is no reachability probe yet: always reachable.
    bool CheckNetwork();
};

}  // namespace Assets::Larkspan::Script
