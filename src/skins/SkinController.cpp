/*
 * Holds the skin list and the offer id in memory and answers which hand sprites to draw. Both
 * sprite lookups scan the list for a skin in state isUse and fall back to the default paths.
 */
#include "skins/SkinController.h"

#include <cassert>

namespace Assets::Larkspan::Script {

namespace {
int currentSkinOfferId = 1;  // kept in memory until the catalogue stores it
}  // namespace

std::vector<SkinController::SkinInfo>& SkinController::GetListSkinInfo() {
    static std::vector<SkinInfo> list;
    return list;
}

SkinController::SkinInfo& SkinController::GetSkinInfo(int id) {
    auto& list = GetListSkinInfo();
    // Checked only in builds with asserts on, so the range stays the caller's duty.
    assert(id >= 0 && static_cast<size_t>(id) < list.size());
    return list[static_cast<size_t>(id)];
}

std::string SkinController::GetSkinUsedSpr() {
    // A worn skin without a sprite is passed over and the scan goes on.
    for (const SkinInfo& s : GetListSkinInfo())
        if (s.skinState == SkinState::isUse && !s.skinSpr.empty()) return s.skinSpr;
    return kDefaultHandSprite;
}

std::string SkinController::GetSecondSkinSpr() {
    for (const SkinInfo& s : GetListSkinInfo())
        if (s.skinState == SkinState::isUse) {
            if (!s.secondSkinSpr.empty()) return s.secondSkinSpr;
            // The ordinary hand stands in when the skin has no pulled-back one.
            if (!s.skinSpr.empty()) return s.skinSpr;
        }
    return kDefaultHandSecondSprite;
}

int SkinController::CurrentSkinOfferId() {
    return currentSkinOfferId;
}

void SkinController::SetCurrentSkinOfferId(int id) {
    currentSkinOfferId = id;
}

}  // namespace Assets::Larkspan::Script
