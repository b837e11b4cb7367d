#pragma once
// Base of every screen and pop-up: a visible part switched on and off as a whole, with an optional backdrop.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class PanelBase : public Platform::Component {
  public:
    Platform::Ref<Platform::GameObject> thisPanelPopup;  // the visible content; always set in the scene
    Platform::Ref<Platform::GameObject>
        imgBgBase;  // the dimming image's object outside the content; optional

    // Backdrop on (if set), content on, and one click sound when asked and the sound controller exists.
    virtual void Show(bool playSoundClick);
    // The same, switching off.
    virtual void Hide(bool playSoundClick);
    // A panel is visible exactly when its content is active.
    bool IsVisible() const;

    void Fields(Platform::FieldVisitor& f) override {
        f("thisPanelPopup", thisPanelPopup);
        f("imgBgBase", imgBgBase);
    }
};

}  // namespace Assets::Larkspan::Script
