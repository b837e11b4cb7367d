#pragma once
// The look of one challenge button per stored state of its level: a face, the number's colour and the marks
// shown in that state (all authored in the scene).

#include <string>
#include <vector>

#include "level/MapChallengeController.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"

namespace Assets::Larkspan::Script {

class ButtonChallengeLevel : public Platform::Component {
  public:
    Platform::Ref<Platform::Image> imgFace;         // the button's face
    Platform::Ref<Platform::Text> txtNumber;        // the level number
    std::string sprLock, sprCoinRemain, sprUnlock;  // faces: locked, playable with coins to win, won
    Platform::Color colorLock, colorCoinRemain, colorUnlock;  // the number's colour in each state
    // Marks shown only in their state (a padlock, the clock and coin to win, the won tick).
    std::vector<Platform::Ref<Platform::GameObject>> objLock, objCoinRemain, objUnlock;

    void Fields(Platform::FieldVisitor& f) override {
        f("imgFace", imgFace);
        f("txtNumber", txtNumber);
        f("sprLock", sprLock);
        f("sprCoinRemain", sprCoinRemain);
        f("sprUnlock", sprUnlock);
        f("colorLock", colorLock);
        f("colorCoinRemain", colorCoinRemain);
        f("colorUnlock", colorUnlock);
        f("objLock", objLock);
        f("objCoinRemain", objCoinRemain);
        f("objUnlock", objUnlock);
    }

    // Shows the look of `state`; an empty face keeps the current one.
    void Config(MapChallengeState state);
};

}  // namespace Assets::Larkspan::Script
