#pragma once
// One entry of the shop: the skin's picture and an action button whose face and label show the skin's state
// (worn, free to wear, or locked behind one rewarded video).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "skins/SkinController.h"

namespace Assets::Larkspan::Script {

class ButtonSkin : public Platform::Component {
  public:
    Platform::Ref<Platform::Image> imgSkin;  // the skin picture
    Platform::Ref<Platform::Image> imgBtn;   // the action button's face
    Platform::Ref<Platform::Image> imgAds;   // video mark
    Platform::Ref<Platform::Image> imgCoin;  // coin mark, always hidden here
    Platform::Ref<Platform::Text> txtState;  // the action label
    std::string sprUsed, sprUseIt, sprLock;  // faces for worn, wearable and locked

    void Fields(Platform::FieldVisitor& f) override {
        f("imgSkin", imgSkin);
        f("imgBtn", imgBtn);
        f("imgAds", imgAds);
        f("imgCoin", imgCoin);
        f("txtState", txtState);
        f("sprUsed", sprUsed);
        f("sprUseIt", sprUseIt);
        f("sprLock", sprLock);
    }

    // The skin's shop picture at its native size, then the look of its state (isUnlock, isUse, isLockAds;
    // other states keep the template's look).
    void Config(const SkinController::SkinInfo& skinInfo);
    void ConfigUseIt();
    void ConfigUsed();
    void ConfigLockAds();
    // The label of a state: the term "use it", "used" or "get" upper-cased; empty for other states.
    void UpdateTxtStateLanguage(SkinController::SkinState skinState);

  private:
    // Label, its anchored position and size, the face, and the marks.
    void Look(SkinController::SkinState state, Platform::Vector2 labelAt, Platform::Vector2 labelSize,
              const std::string& face, bool videoMark);
};

}  // namespace Assets::Larkspan::Script
