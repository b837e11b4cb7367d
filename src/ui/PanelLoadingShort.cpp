/*
 * Show empties the bar and opens the panel, then each SetPercent call moves the bar and label
 * until a value of 1 or more closes it.
 */
#include "ui/PanelLoadingShort.h"

#include <string>

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelLoadingShort)

void PanelLoadingShort::Awake() {
    if (!instance) instance = this;
}

void PanelLoadingShort::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelLoadingShort::Show() {
    percent = 0.0f;
    fillAmount = 0.0f;
    if (Platform::Image* bar = sprHandLoading.Get()) bar->fillAmount = 0.0f;
    PanelBase::Show(true);
}

void PanelLoadingShort::SetPercent(float value) {
    percent = value;
    fillAmount = value;
    if (Platform::Image* bar = sprHandLoading.Get()) bar->fillAmount = value;
    // The cast drops the fraction, so 0.456 reads 45 and 100 appears only at a full bar.
    if (Platform::Text* t = txtPercent.Get()) t->text = std::to_string(static_cast<int>(fillAmount * 100.0f));
    if (fillAmount >= 1.0f) Hide(false);
}

}  // namespace Assets::Larkspan::Script
