/*
 * Switches a challenge button between three authored looks. Two flags taken from the state pick
 * the face, the number's colour and the marks alike, so these cannot disagree. A state other than
 * isLock and isCoinRemain gets the won look.
 */
#include "ui/ButtonChallengeLevel.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(ButtonChallengeLevel)

namespace {

// References that are empty are skipped, so a list may have gaps.
void ShowAll(const std::vector<Platform::Ref<Platform::GameObject>>& objects, bool on) {
    for (const auto& object : objects)
        if (Platform::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void ButtonChallengeLevel::Config(MapChallengeState state) {
    const bool locked = state == MapChallengeState::isLock;
    const bool remain = state == MapChallengeState::isCoinRemain;
    const std::string& face = locked ? sprLock : remain ? sprCoinRemain : sprUnlock;
    if (Platform::Image* image = imgFace.Get(); image && !face.empty()) image->sprite = face;
    if (Platform::Text* number = txtNumber.Get())
        number->color = locked ? colorLock : remain ? colorCoinRemain : colorUnlock;
    // Hide first, so an object listed for several states ends up shown when the state lists it.
    ShowAll(objLock, false);
    ShowAll(objCoinRemain, false);
    ShowAll(objUnlock, false);
    // An object listed in both objLock and objCoinRemain was switched off twice above; for a
    // locked level this call switches it on again.
    ShowAll(locked ? objLock : remain ? objCoinRemain : objUnlock, true);
}

}  // namespace Assets::Larkspan::Script
