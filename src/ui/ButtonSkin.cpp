/*
 * Fills a shop entry in two steps: Config sets the picture and picks a method by the skin's state,
 * and that method hands its layout values to Look. Look sets the label, face and both marks each
 * time, so nothing is left over when the state changes; the video mark, for example, goes off once
 * a locked skin is unlocked.
 */
#include "ui/ButtonSkin.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"
#include "platform/localization/Localization.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(ButtonSkin)

using State = SkinController::SkinState;

void ButtonSkin::Config(const SkinController::SkinInfo& skinInfo) {
    if (Platform::Image* picture = imgSkin.Get()) {
        picture->sprite = skinInfo.skinUISpr;
        // The native size comes from the sprite, so it is set after the sprite is assigned.
        picture->SetNativeSize();
    }
    switch (skinInfo.skinState) {
        case State::isUnlock:
            ConfigUseIt();
            break;
        case State::isUse:
            ConfigUsed();
            break;
        case State::isLockAds:
            ConfigLockAds();
            break;
        // The picture has already changed by now, while label, face and marks stay as they were.
        default:
            break;
    }
}

void ButtonSkin::ConfigUseIt() {
    Look(State::isUnlock, {0.0f, 0.0f}, {115.0f, 53.0f}, sprUseIt, false);
}

void ButtonSkin::ConfigUsed() {
    Look(State::isUse, {0.0f, 0.0f}, {115.0f, 53.0f}, sprUsed, false);
}

// With its pivot in the middle, a label 86 wide at -28 runs from -71 to 15, three units short of
// the mark. The other two looks have no mark and centre a label 115 wide.
void ButtonSkin::ConfigLockAds() {
    // The label takes the face from its left rim to just short of the video mark (which starts at 18).
    Look(State::isLockAds, {-28.0f, 0.0f}, {86.0f, 53.0f}, sprLock, true);
}

void ButtonSkin::Look(State state, Platform::Vector2 labelAt, Platform::Vector2 labelSize,
                      const std::string& face, bool videoMark) {
    // Each part is looked up separately, so a missing one does not keep the others from being set.
    UpdateTxtStateLanguage(state);
    if (Platform::Text* label = txtState.Get())
        if (auto* rect = label->gameObject().GetComponent<Platform::RectTransform>()) {
            rect->SetAnchoredPosition(labelAt);
            rect->sizeDelta = labelSize;
        }
    if (Platform::Image* button = imgBtn.Get()) button->sprite = face;
    if (Platform::Image* ads = imgAds.Get()) ads->gameObject().SetActive(videoMark);
    if (Platform::Image* coin = imgCoin.Get()) coin->gameObject().SetActive(false);
}

void ButtonSkin::UpdateTxtStateLanguage(State skinState) {
    Platform::Text* label = txtState.Get();
    if (!label) return;
    const char* term = skinState == State::isUnlock    ? "use it"
                       : skinState == State::isUse     ? "used"
                       : skinState == State::isLockAds ? "get"
                                                       : nullptr;
    // The null test has to come first, since a null term must not be turned into a string. A
    // missing translation falls back to the term itself.
    label->text =
        term ? Platform::Localization::ToUpper(Platform::Localization::GetTerm(term).value_or(term)) : "";
}

}  // namespace Assets::Larkspan::Script
