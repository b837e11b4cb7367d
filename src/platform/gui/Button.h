#pragma once
// A pressable user-interface button: tints its graphic, dips in scale while held, runs onClick on a click;
// while it is not interactable a click runs onClickLocked instead (a locked button's answer).

#include "platform/gui/Selectable.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class Button : public Selectable {
  public:
    UIEvent onClick;
    UIEvent onClickLocked;

    // The button whose onClick is running, or nullptr: lets one handler serve a list of buttons.
    static Button* clicked() { return clicked_; }

    void Fields(FieldVisitor& f) override {
        Selectable::Fields(f);
        f("onClick", onClick);
        f("onClickLocked", onClickLocked);
    }

  protected:
    void Activate() override {
        Button* outer = clicked_;
        clicked_ = this;
        onClick.Invoke();
        clicked_ = outer;
    }
    void ActivateLocked() override {
        Button* outer = clicked_;
        clicked_ = this;
        onClickLocked.Invoke();
        clicked_ = outer;
    }

  private:
    static inline Button* clicked_ = nullptr;
};

}  // namespace Platform
