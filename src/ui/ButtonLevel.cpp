/*
 * Paints one level button from calls made by its owner; it decides nothing about the level's state
 * itself. The three face methods share Face, and each reference may be unset, in which case that
 * part is skipped.
 */
#include "ui/ButtonLevel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "skins/SkinController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(ButtonLevel)

void ButtonLevel::Config(int ID) {
    // Level index 0 shows as "1".
    if (Platform::Text* t = txtLevelID.Get()) t->text = std::to_string(ID + 1);
}

void ButtonLevel::Face(const std::string& sprite, bool numberOn) {
    if (Platform::Image* bg = imgBg.Get()) bg->sprite = sprite;
    if (Platform::Text* t = txtLevelID.Get()) t->gameObject().SetActive(numberOn);
}

void ButtonLevel::ConfigLock() {
    Face(sprLock, true);
}

void ButtonLevel::ConfigUnlock() {
    Face(sprUnlock, true);
}

void ButtonLevel::ConfigPlaying() {
    Face(sprPlaying, false);
}

void ButtonLevel::TurnImgMarkOffer(bool imgMarkOn, int skinID) {
    Platform::Image* mark = imgMarkOffer.Get();
    if (!mark) return;
    mark->gameObject().SetActive(imgMarkOn);
    // Switching the mark off leaves its sprite alone.
    if (!imgMarkOn) return;
    const auto& skins = SkinController::GetListSkinInfo();
    // An id outside the list keeps the mark's previous sprite, though the mark is already on.
    if (skinID >= 0 && skinID < static_cast<int>(skins.size()))
        mark->sprite = skins[static_cast<size_t>(skinID)].skinSpr;
}

}  // namespace Assets::Larkspan::Script
