#pragma once
// The short loading bar shown while the main scene loads.

#include <string>

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLoadingShort : public PanelBase {
  public:
    static inline PanelLoadingShort* instance = nullptr;

    float percent = 0.0f;
    float fillAmount = 0.0f;  // the bar's fill, 0..1
    std::string percentText;  // what the percentage text shows

    void Awake() override;
    void OnDestroy() override;
    // Bar empty, then shown with a click.
    void Show();
    // The bar's fill and its whole percentage; hidden once full.
    void SetPercent(float value);
};

}  // namespace Assets::Larkspan::Script
