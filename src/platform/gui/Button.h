#pragma once
// A pressable user-interface button: tints its graphic, dips in scale while held, runs onClick on a click.

#include "platform/gui/Selectable.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class Button : public Selectable {
  public:
    UIEvent onClick;

    void Fields(FieldVisitor& f) override {
        Selectable::Fields(f);
        f("onClick", onClick);
    }

  protected:
    void Activate() override { onClick.Invoke(); }
};

}  // namespace Platform
