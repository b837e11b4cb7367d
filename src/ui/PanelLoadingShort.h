#pragma once
// The short loading bar shown while the main scene loads.

#include <string>

#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLoadingShort : public PanelBase {
  public:
    static inline PanelLoadingShort* instance = nullptr;

    Platform::Ref<Platform::Image> sprHandLoading;  // the bar, filled 0..1
    Platform::Ref<Platform::Text> txtPercent;
    float percent = 0.0f;
    float fillAmount = 0.0f;  // the bar's fill, 0..1

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("sprHandLoading", sprHandLoading);
        f("txtPercent", txtPercent);
    }
    using PanelBase::Show;
    // Bar empty, then shown with a click.
    void Show();
    // The bar's fill and its whole percentage; hidden once full.
    void SetPercent(float value);
};

}  // namespace Assets::Larkspan::Script
