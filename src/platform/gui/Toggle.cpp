/*
 * Keeps the check graphic's enabled state in step with isOn: waking, enabling and both setters end
 * in ShowState.
 */
#include "platform/gui/Toggle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"

namespace Platform {

LONGARM_COMPONENT(Toggle)

void Toggle::Awake() {
    Selectable::Awake();
    ShowState();
}

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool value) {
    // Setting the current value stops here, so a listener that writes it back starts no loop.
    if (value == isOn) return;
    isOn = value;
    ShowState();
    onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

}  // namespace Platform
