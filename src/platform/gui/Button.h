#pragma once
// A pressable user-interface button: tints its graphic, dips in scale while held, runs onClick on a click.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/gui/PointerHandler.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class Graphic;

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state; the graphic on this object when not set
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressScale = 0.95f;    // drawn scale while held (1: no dip); hit tests keep the real size
    float pressSeconds = 0.08f;  // real seconds the dip takes to go in or out
    UIEvent onClick;

    // `interactable`, and no canvas group above turns interaction off, and the button is enabled and active.
    bool IsInteractable() const;
    // Held and the pointer over it.
    bool IsPressed() const { return pressed_; }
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
        f("disabledColor", disabledColor);
        f("pressScale", pressScale);
        f("pressSeconds", pressSeconds);
        f("onClick", onClick);
    }

  private:
    void ApplyTint();

    bool held_ = false;     // the press began on this button and has not ended
    bool pressed_ = false;  // held and over it
    bool armed_ = false;    // released after a press that began here; a click may follow
    float dip_ = 0.0f;      // 0..1 of the press dip
};

}  // namespace Platform
