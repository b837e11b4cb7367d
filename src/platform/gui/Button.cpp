#include "platform/gui/Button.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

LONGARM_COMPONENT(Button)

void Button::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

float Button::VisualScale() const {
    return 1.0f + (pressScale - 1.0f) * dip_;
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) g = gameObject().GetComponent<Graphic>();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

void Button::OnPress(const PointerEvent&) {
    armed_ = false;
    if (!IsInteractable()) return;
    held_ = true;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPressExit(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPressEnter(const PointerEvent&) {
    pressed_ = held_ && IsInteractable();
    ApplyTint();
}

void Button::OnRelease(const PointerEvent&) {
    armed_ = held_;
    held_ = pressed_ = false;
    ApplyTint();
}

void Button::OnClick(const PointerEvent&) {
    bool armed = armed_;
    armed_ = false;
    if (armed && IsInteractable()) onClick.Invoke();
}

void Button::Update() {
    float step = pressSeconds > 0.0f ? Time::unscaledDeltaTime / pressSeconds : 1.0f;
    dip_ = pressed_ ? std::min(1.0f, dip_ + step) : std::max(0.0f, dip_ - step);
    ApplyTint();
}

void Button::OnDisable() {
    held_ = pressed_ = armed_ = false;
    dip_ = 0.0f;
    ApplyTint();
}

}  // namespace Platform
