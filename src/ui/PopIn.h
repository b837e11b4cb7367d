#pragma once
// Makes a pop-up card arrive with a little bounce each time it is shown: it grows from slightly small and
// fades in. Only the look changes; the card is visible and pressable at once.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

// On the card's object (a CanvasGroup there, if any, is faded in too).
class PopIn : public Platform::Component {
  public:
    float fromScale = 0.85f;  // the card's scale when it appears, grows to 1
    float seconds = 0.28f;    // real seconds of the grow (the fade takes half)

    void OnEnable() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("fromScale", fromScale);
        f("seconds", seconds);
    }
};

}  // namespace Assets::Larkspan::Script
