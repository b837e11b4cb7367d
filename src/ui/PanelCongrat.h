#pragma once
// The congratulation for a newly unlocked skin, over the shop or over the level that offered it.

#include "platform/gui/Image.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelCongrat : public PanelBase {
  public:
    Platform::Ref<Platform::Image> imgSkinOffered;  // the new skin

    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("imgSkinOffered", imgSkinOffered);
    }
    // The worn skin's picture at native size, the win sound, the line "show congrat", then shown.
    void Show(bool playSoundClick) override;
    // Away from the shop (the congratulation came from the offer) the round goes on; effects stop.
    void Hide(bool playSoundClick) override;
    // The close button: hides with a click, then closes the offer it came from, if any.
    void ButtonClose();
};

}  // namespace Assets::Larkspan::Script
