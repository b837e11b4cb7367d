#pragma once
// The seasonal event button of the home screen: locked with the note "unlock after level 5" until the player
// has reached the sixth level, then unlocked a little higher.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"

namespace Assets::Larkspan::Script {

class ButtonPanelHalloween : public Platform::Component {
  public:
    std::string sprLock, sprUnlock;
    Platform::Ref<Platform::Image> imgBg;  // the button image
    Platform::Ref<Platform::Text> txtUnlock;

    void Fields(Platform::FieldVisitor& f) override {
        f("sprLock", sprLock);
        f("sprUnlock", sprUnlock);
        f("imgBg", imgBg);
        f("txtUnlock", txtUnlock);
    }
    // The note in upper case; unlocked (at height 228, no note) once HighestMapIdAvailable passes 4, else
    // locked at height 205; the image at its sprite's native size, its horizontal place kept.
    void Config();
};

}  // namespace Assets::Larkspan::Script
