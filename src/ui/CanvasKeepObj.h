#pragma once
// Keeps the one user-interface canvas alive across scene loads; a second canvas is destroyed at once.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "ui/FixResolutionCanvas.h"

namespace Assets::Larkspan::Script {

// Put it first on the canvas's root object: a duplicate dies before the panels below it wake.
class CanvasKeepObj : public Platform::Component {
  public:
    static inline CanvasKeepObj* instance = nullptr;

    Platform::Ref<FixResolutionCanvas> fixReso;  // the canvas's screen-template fitter

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override { f("fixReso", fixReso); }
};

}  // namespace Assets::Larkspan::Script
