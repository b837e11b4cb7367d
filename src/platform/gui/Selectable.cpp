/*
 * Turns pointer callbacks into a press state, a tint and a dip. OnPress notes whether the press
 * began on a usable or a locked control, OnRelease turns that into an armed flag, and OnClick
 * spends it, so a click acts only after a release. Update moves the dip and reapplies the tint, so
 * changed colours or interactability show without a call.
 */
#include "platform/gui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiKind.h"

namespace Platform {

void Selectable::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    return HasFocus() ? State::Selected : State::Normal;
}

float Selectable::VisualScale() const {
    // Half way into the dip, a pressScale of 0.95 draws at 0.975.
    return 1.0f + (pressScale - 1.0f) * dip_;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g)
        for (const auto& c : gameObject().components())
            if (!c->destroyPending() && (UiKindOf(*c) & kUiGraphic)) {
                // The kUiGraphic bit checked above is what permits this cast.
                g = static_cast<Graphic*>(c.get());
                break;
            }
    if (!g) return;
    switch (CurrentState()) {
        case State::Disabled:
            g->tint = disabledColor;
            break;
        case State::Pressed:
            g->tint = pressedColor;
            break;
        case State::Selected:
            g->tint = selectedColor;
            break;
        case State::Normal:
            g->tint = normalColor;
            break;
    }
}

void Selectable::OnPress(const PointerEvent&) {
    // Drops what an earlier release armed if no click followed it.
    armed_ = lockedArmed_ = false;
    lockedHeld_ = !IsInteractable() && isActiveAndEnabled();  // a disabled control answers nothing
    if (lockedHeld_) return;
    held_ = true;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPressExit(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPressEnter(const PointerEvent&) {
    // held_ stays false for a locked press, so coming back over the control does not show it
    // pressed.
    pressed_ = held_ && IsInteractable();
    ApplyTint();
}

void Selectable::OnRelease(const PointerEvent&) {
    armed_ = held_;
    lockedArmed_ = lockedHeld_;
    held_ = pressed_ = lockedHeld_ = false;
    ApplyTint();
}

void Selectable::OnClick(const PointerEvent&) {
    bool armed = armed_, locked = lockedArmed_;
    // Cleared before the action runs, so one release gives at most one action.
    armed_ = lockedArmed_ = false;
    // If the control was locked or unlocked between press and click, neither action runs.
    if (armed && IsInteractable())
        Activate();
    else if (locked && !IsInteractable())
        ActivateLocked();
}

void Selectable::Update() {
    // At 0.08 seconds, a 0.02 frame moves the dip by 0.25; zero or less completes it in one frame.
    float step = pressSeconds > 0.0f ? Time::unscaledDeltaTime / pressSeconds : 1.0f;
    dip_ = pressed_ ? std::min(1.0f, dip_ + step) : std::max(0.0f, dip_ - step);
    ApplyTint();
}

void Selectable::OnDisable() {
    held_ = pressed_ = armed_ = false;
    dip_ = 0.0f;
    ApplyTint();
}

}  // namespace Platform
