#pragma once
// The pop-up that blocks play while the internet is unreachable; it closes itself once the connection is
// back.

#include "platform/core/Routine.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelNetwork : public PanelBase {
  public:
    static inline PanelNetwork* instance = nullptr;
    static constexpr float kRetrySeconds = 3.0f;  // game seconds the waiting indicator shows on a retry

    Platform::Ref<Platform::GameObject> panelLoad;  // waiting indicator of a retry

    void Awake() override;
    void Start() override;
    // Polls the last reachability result (never waits for a probe); while open, closes once it is reachable.
    void Update() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("panelLoad", panelLoad);
    }

    // Unreachable: the pop-up opens and a shown HUD pauses the round; false. Reachable: the pop-up closes,
    // a shown HUD resumes play, an open loading screen finishes; true.
    bool CheckNetwork();
    // Retry: the waiting indicator for 3 seconds, then CheckNetwork.
    void ButtonClose();

  private:
    Platform::RoutineHandle retry_;
};

}  // namespace Assets::Larkspan::Script
