#pragma once
// Base of every pressable control (buttons, toggles, drop-downs, input fields): one look for normal,
// pressed, selected and disabled, a press dip, and the click that the control turns into its action.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/PointerHandler.h"

namespace Platform {

class Graphic;

class Selectable : public Component, public PointerHandler {
  public:
    enum class State { Normal, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state; the graphic on this object when not set
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.86f, 0.93f, 1.0f, 1.0f};  // while it has the focus (an input field being edited)
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressScale = 0.95f;    // drawn scale while held (1: no dip); hit tests keep the real size
    float pressSeconds = 0.08f;  // real seconds the dip takes to go in or out

    // `interactable`, and no canvas group above turns interaction off, and the control is enabled and active.
    bool IsInteractable() const;
    // Held and the pointer over it.
    bool IsPressed() const { return pressed_; }
    // The look now: disabled wins, then pressed, then selected.
    State CurrentState() const;
    // The drawn scale now (1 at rest, pressScale fully held), about the object's pivot.
    float VisualScale() const;

    void OnPress(const PointerEvent& e) override;
    void OnRelease(const PointerEvent& e) override;
    void OnClick(const PointerEvent& e) override;
    void OnPressExit(const PointerEvent& e) override;
    void OnPressEnter(const PointerEvent& e) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("interactable", interactable);
        f("targetGraphic", targetGraphic);
        f("normalColor", normalColor);
        f("pressedColor", pressedColor);
        f("selectedColor", selectedColor);
        f("disabledColor", disabledColor);
        f("pressScale", pressScale);
        f("pressSeconds", pressSeconds);
    }

  protected:
    // A click on the interactable control: what it does (a button's onClick, a toggle's switch).
    virtual void Activate() {}
    // A click on the control while it is not interactable (pressed and released so): a locked control may
    // answer it (a button's onClickLocked).
    virtual void ActivateLocked() {}
    // True while the control holds the focus (drawn with selectedColor).
    virtual bool HasFocus() const { return false; }
    // Sets the target graphic's tint for the current state.
    void ApplyTint();

  private:
    bool held_ = false;     // the press began on this control and has not ended
    bool pressed_ = false;  // held and over it
    bool armed_ = false;    // released after a press that began here; a click may follow
    bool lockedHeld_ = false, lockedArmed_ = false;  // the same for a press while not interactable
    float dip_ = 0.0f;                               // 0..1 of the press dip
};

}  // namespace Platform
