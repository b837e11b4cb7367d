#pragma once
// The catalogue of hand skins and the worn skin's sprites. This first version has no authored catalogue: the
// list is empty, the worn hand is the default sprite, and the offer search therefore finds no skin to offer.

#include <string>
#include <vector>

namespace Assets::Larkspan::Script {

class SkinController {
  public:
    SkinController() = delete;

    enum class SkinState { isUnlock = 0, isUse = 1, isLockStar = 2, isLockAds = 3, isNotOffer = 4 };
    enum class SkinName {
        classic = 0,
        thorn = 1,
        noel = 2,
        robot = 3,
        chopstick = 4,
        crab = 5,
        hook = 6,
        chickenLeg = 7,
        bone = 8,
        zombie = 9,
        ironMan = 10
    };
    enum class OfferType { byNormal = 0, notOffer = 1, byHalloween = 2 };

    // One skin of the catalogue; sprites are asset paths.
    struct SkinInfo {
        std::string skinSpr;        // the hand as drawn in a level
        std::string secondSkinSpr;  // the hand while the arm is pulled back; empty: skinSpr
        std::string skinUISpr;
        SkinState skinState = SkinState::isUnlock;
        SkinName skinName = SkinName::classic;
        SkinState skinStateOrigin = SkinState::isUnlock;
        int adsWatched = 0;
    };

    // The hand sprites worn when the catalogue names none.
    static inline const std::string kDefaultHandSprite = "sprites/hand_default.svg";
    static inline const std::string kDefaultHandSecondSprite = "sprites/hand_grab.svg";

    static std::vector<SkinInfo>& GetListSkinInfo();
    // The skin at list index `id`; callers pass ids taken from the list.
    static SkinInfo& GetSkinInfo(int id);
    static std::string GetSkinUsedSpr();
    static std::string GetSecondSkinSpr();
    // Id of the skin from which the offer search starts (default 1).
    static int CurrentSkinOfferId();
    static void SetCurrentSkinOfferId(int id);
};

}  // namespace Assets::Larkspan::Script
