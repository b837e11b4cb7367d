#pragma once
// The view of one level button: its number and its face for a locked, reached or current level, and a mark
// that shows a skin on offer.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"

namespace Assets::Larkspan::Script {

class ButtonLevel : public Platform::Component {
  public:
    std::string sprLock, sprUnlock, sprPlaying;   // faces (sprite paths)
    Platform::Ref<Platform::Image> imgBg;         // the button's image
    Platform::Ref<Platform::Image> imgMarkOffer;  // the offer mark
    Platform::Ref<Platform::Text> txtLevelID;     // the level number

    void Fields(Platform::FieldVisitor& f) override {
        f("sprLock", sprLock);
        f("sprUnlock", sprUnlock);
        f("sprPlaying", sprPlaying);
        f("imgBg", imgBg);
        f("imgMarkOffer", imgMarkOffer);
        f("txtLevelID", txtLevelID);
    }

    // Shows the 1-based number of level index `ID`.
    void Config(int ID);
    // Locked or reached face, number shown.
    void ConfigLock();
    void ConfigUnlock();
    // The face of the level being played, number hidden.
    void ConfigPlaying();
    // The offer mark on or off; when on it shows the hand sprite of skin `skinID` (nothing for an unknown
    // id).
    void TurnImgMarkOffer(bool imgMarkOn, int skinID);

  private:
    void Face(const std::string& sprite, bool numberOn);
};

}  // namespace Assets::Larkspan::Script
