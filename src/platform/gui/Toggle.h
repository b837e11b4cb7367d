#pragma once
// An on/off switch (music, sound, vibration): a click flips isOn, shows or hides its check graphic and
// runs onValueChanged; it looks pressed and disabled the way buttons do.

#include "platform/gui/Selectable.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class Toggle : public Selectable {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;    // drawn while on (a check mark, a knob), hidden while off
    UIEvent onValueChanged;  // after isOn changed by a click or SetIsOn; listeners read isOn

    // Sets the state; runs onValueChanged when it changes.
    void SetIsOn(bool value);
    // Sets the state quietly (showing a stored setting).
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnEnable() override;
    void Fields(FieldVisitor& f) override {
        Selectable::Fields(f);
        f("isOn", isOn);
        f("graphic", graphic);
        f("onValueChanged", onValueChanged);
    }

  protected:
    void Activate() override { SetIsOn(!isOn); }

  private:
    void ShowState();
};

}  // namespace Platform
