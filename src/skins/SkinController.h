#pragma once
// The catalogue of hand skins (a data asset, "SkinController" in the resources), each skin's lock state kept
// in the preference store, the worn skin and its sprites. All operations are static and work on the one
// catalogue, loaded on first use.

#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "progress/ResourceAsset.h"

namespace Assets::Larkspan::Script {

class SkinController : public Platform::Object {
  public:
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
        bool show = true;           // catalogue data, read by nothing
        int skinPrice = 0;          // catalogue data, read by nothing
        int skinPriceAds = 0;       // catalogue data, read by nothing
        int adsWatched = 0;         // videos counted towards the skin; loaded for skins in isLockAds
        int unlockAtLevel = 0;      // catalogue data, read by nothing
        std::string skinSpr;        // the hand as drawn in a level, and the mark on a level button
        std::string secondSkinSpr;  // the hand while the arm is pulled back; empty: skinSpr
        std::string skinUISpr;      // the skin in the shop and the pop-ups
        SkinState skinState = SkinState::isUnlock;
        SkinName skinName = SkinName::classic;            // identity, and the key its state is stored under
        SkinState skinStateOrigin = SkinState::isUnlock;  // a new player's state
        OfferType offerType = OfferType::byNormal;        // catalogue data, read by nothing

        void Fields(Platform::FieldVisitor& f) {
            f("show", show);
            f("skinPrice", skinPrice);
            f("skinPriceAds", skinPriceAds);
            f("adsWatched", adsWatched);
            f("unlockAtLevel", unlockAtLevel);
            f("skinSpr", skinSpr);
            f("secondSkinSpr", secondSkinSpr);
            f("skinUISpr", skinUISpr);
            f("skinState", skinState);
            f("skinName", skinName);
            f("skinStateOrigin", skinStateOrigin);
            f("offerType", offerType);
        }
    };

    std::vector<SkinInfo> listSkinInfo;  // a skin's id is its index here
    SkinName lastSkinUsed = SkinName::classic;

    void Fields(Platform::FieldVisitor& f) {
        f("listSkinInfo", listSkinInfo);
        f("lastSkinUsed", lastSkinUsed);
    }

    // The hand that is worn when the catalogue cannot give one (missing, empty, or a sprite that is not
    // there).
    static inline const std::string kDefaultHandSprite = "sprites/hand_default.svg";
    static inline const std::string kDefaultHandSecondSprite = "sprites/hand_grab.svg";

    // The shared catalogue. A catalogue that cannot be loaded is written to the log once and read as empty;
    // a skin whose sprite is not among the assets wears the classic hand there (one log line for them all).
    static inline ResourceAsset<SkinController> asset{"SkinController"};
    static SkinController& Catalogue();
    // Forgets the loaded catalogue so the next use reads it again (tests).
    static void Unload();

    static std::vector<SkinInfo>& GetListSkinInfo();
    // The skin at list index `ID`; callers pass ids taken from the list.
    static SkinInfo& GetSkinInfo(int ID);
    // Loads skin `id`'s state from the store; a skin in isLockAds gets its video count, one in isUse becomes
    // lastSkinUsed.
    static void ConfigSkinInfo(int id);
    // The stored state (only the part before a '_'), as a name or a number; none stored, or a text that is
    // no state, reads as the skin's origin state.
    static SkinState GetSkinState(const SkinInfo& skinInfo);
    // The first skin of that name takes the state; the state's name is stored under the skin's name (also
    // when no skin matched).
    static void SetSkinState(SkinName skinName, SkinState skinState);
    static void SetSkinToUnlocked(SkinName skinName);
    // The skin worn so far becomes isUnlock, this one isUse; lastSkinUsed names it (in memory).
    static void SetSkinToUsed(SkinName skinName);
    // The video count stored with a skin's state ("isLockAds_2" -> 2); 0 when there is none.
    static int GetAdsWatched(const std::string& skinName);
    // Stores skin `id`'s adsWatched as "isLockAds_" followed by the count.
    static void SetAdsWatched(int id);
    // The worn skin's sprites: the first skin named lastSkinUsed, else skin 0, else the classic hand.
    static std::string GetSkinUsedSpr();
    static std::string GetSkinUsedUISpr();
    // Its second sprite, or its skinSpr when it has none.
    static std::string GetSecondSkinSpr();
    // Id of the skin from which the offer search starts ("currentSkinOffer", default 1).
    static int CurrentSkinOfferId();
    static void SetCurrentSkinOfferId(int id);
    // The seasonal offer's skin id, stored and reset only ("CurrentSkinHalloweenOfferId", default 16).
    static int CurrentSkinHalloweenOfferId();
    static void SetCurrentSkinHalloweenOfferId(int id);

    // Names as stored ("classic", "isLockAds"); an out-of-range value gives "".
    static std::string NameOf(SkinName name);
    static std::string NameOf(SkinState state);
};

}  // namespace Assets::Larkspan::Script
