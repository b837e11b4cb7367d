/*
 * Keeps each skin's state twice: in the in-memory catalogue and as text in the preference store
 * under the skin's name. Catalogue() loads and repairs the asset on first use, and the list and
 * sprite operations go through it. ConfigSkinInfo brings stored states into memory, while
 * SetSkinState writes both sides. The worn skin is found through lastSkinUsed, which is not stored
 * by itself but recovered when ConfigSkinInfo meets a skin in isUse, so the skins have to be
 * configured before the sprite getters can follow the stored choice.
 */
#include "skins/SkinController.h"

#include <array>
#include <cassert>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/prefs/Prefs.h"

namespace Assets::Larkspan::Script {

namespace {

// The position of a name is the value of its SkinState, and GetSkinState casts the index back, so
// the order must follow the enum. The texts are also what the store holds: after a renaming,
// entries saved earlier would read as the origin state.
constexpr std::array<const char*, 5> kStateNames = {"isUnlock", "isUse", "isLockStar", "isLockAds",
                                                    "isNotOffer"};
constexpr const char* kOfferKey = "currentSkinOffer";
constexpr const char* kHalloweenOfferKey = "CurrentSkinHalloweenOfferId";

struct CatalogueState {
    Platform::Ref<SkinController> loaded;
    bool failed = false;      // the asset could not be read: the fallback serves until Unload
    SkinController fallback;  // an empty catalogue
};

// A function-local static is built on first call, so it does not depend on the initialisation
// order of globals in other source files.
CatalogueState& State() {
    static CatalogueState state;
    return state;
}

// A whole decimal number, or nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the digits fails as well as an overflow: "12" gives 12, "12x" nothing.
    // A minus sign is accepted, so callers that need a range check it themselves.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Gives every sprite that is not among the assets the classic hand's; one log line names them all.
void CheckSprites(SkinController& catalogue) {
    std::string missing;
    auto check = [&](std::string& sprite, const std::string& classic, const SkinController::SkinInfo& skin,
                     const char* field) {
        if (!sprite.empty() && Platform::Assets::Exists(sprite)) return;
        missing += (missing.empty() ? "" : ", ") + SkinController::NameOf(skin.skinName) + "." + field +
                   (sprite.empty() ? " (empty)" : " '" + sprite + "'");
        // Only the loaded catalogue in memory is changed, so later readers get a usable path
        // without checking again.
        sprite = classic;
    };
    for (SkinController::SkinInfo& skin : catalogue.listSkinInfo) {
        check(skin.skinSpr, SkinController::kDefaultHandSprite, skin, "skinSpr");
        check(skin.skinUISpr, SkinController::kDefaultHandSprite, skin, "skinUISpr");
        // An empty second sprite is valid and means that skinSpr is used; checking it would put
        // the classic hand's second sprite on such a skin.
        if (!skin.secondSkinSpr.empty())
            check(skin.secondSkinSpr, SkinController::kDefaultHandSecondSprite, skin, "secondSkinSpr");
    }
    if (!missing.empty())
        Platform::Log::Error("skin catalogue: sprites not found, the classic hand stands in: " + missing);
}

const SkinController::SkinInfo* Worn() {
    SkinController& c = SkinController::Catalogue();
    for (const SkinController::SkinInfo& s : c.listSkinInfo)
        if (s.skinName == c.lastSkinUsed) return &s;
    return nullptr;
}

const SkinController::SkinInfo* First() {
    const auto& list = SkinController::GetListSkinInfo();
    return list.empty() ? nullptr : &list.front();
}

}  // namespace

std::string SkinController::NameOf(SkinName name) {
    static constexpr std::array<const char*, 11> names = {"classic",   "thorn",  "noel",   "robot",
                                                          "chopstick", "crab",   "hook",   "chickenLeg",
                                                          "bone",      "zombie", "ironMan"};
    // A negative value turns into a very large size_t, so the one comparison below rejects both
    // ends of the range.
    const auto i = static_cast<size_t>(name);
    return i < names.size() ? names[i] : "";
}

std::string SkinController::NameOf(SkinState state) {
    const auto i = static_cast<size_t>(state);
    return i < kStateNames.size() ? kStateNames[i] : "";
}

SkinController& SkinController::Catalogue() {
    CatalogueState& state = State();
    if (SkinController* c = state.loaded.Get()) return *c;
    // A failed load is remembered, so later calls neither read the asset nor log the failure again
    // until Unload.
    if (state.failed) return state.fallback;
    SkinController* c = asset.Value();  // a failed read is logged there
    if (!c) {
        state.failed = true;
        return state.fallback;
    }
    if (c->listSkinInfo.empty())
        Platform::Log::Error("skin catalogue '" + asset.path + "' lists no skin: the classic hand is worn");
    // Runs before the catalogue is published in state.loaded, and works on the reference it is
    // given: a call to Catalogue() from inside would find nothing loaded and start over.
    CheckSprites(*c);
    state.loaded = c;
    return *c;
}

// References and pointers into the list taken before this call must not be used after it.
void SkinController::Unload() {
    CatalogueState& state = State();
    if (SkinController* c = state.loaded.Get()) Platform::Resources::Destroy(c);
    state.loaded.Reset();
    state.failed = false;
    // The fallback is handed out by mutable reference and SetSkinToUsed can change its
    // lastSkinUsed, so it is put back to an empty catalogue too.
    state.fallback.listSkinInfo.clear();
    state.fallback.lastSkinUsed = SkinName::classic;
}

std::vector<SkinController::SkinInfo>& SkinController::GetListSkinInfo() {
    return Catalogue().listSkinInfo;
}

SkinController::SkinInfo& SkinController::GetSkinInfo(int ID) {
    auto& list = GetListSkinInfo();
    // The range is a precondition; the assert tests it only in builds without NDEBUG.
    assert(ID >= 0 && static_cast<size_t>(ID) < list.size());
    return list[static_cast<size_t>(ID)];
}

SkinController::SkinState SkinController::GetSkinState(const SkinInfo& skinInfo) {
    std::string text =
        Platform::Prefs::GetString(NameOf(skinInfo.skinName), NameOf(skinInfo.skinStateOrigin));
    // Drops the video count: "isLockAds_2" is cut at index 9 to "isLockAds", which matches index
    // 3. A stored "3" gives the same state through the number branch, while "7" is out of range
    // and yields the origin state.
    const size_t cut = text.find('_');
    if (cut != std::string::npos) text.resize(cut);
    for (size_t i = 0; i < kStateNames.size(); ++i)
        if (text == kStateNames[i]) return static_cast<SkinState>(i);
    if (std::optional<int> number = ParseInt(text);
        number && *number >= 0 && *number < int(kStateNames.size()))
        return static_cast<SkinState>(*number);
    return skinInfo.skinStateOrigin;
}

int SkinController::GetAdsWatched(const std::string& skinName) {
    const std::string text = Platform::Prefs::GetString(skinName, "isLockAds_0");
    const size_t cut = text.find('_');
    // A state without a count, such as "isUnlock", has no '_' and gives 0; so does a count that is
    // no whole number, as in "isLockAds_x".
    if (cut == std::string::npos) return 0;
    return ParseInt(std::string_view(text).substr(cut + 1)).value_or(0);
}

void SkinController::SetAdsWatched(int id) {
    const SkinInfo& skin = GetSkinInfo(id);
    // Replaces the whole entry, so the skin reads back as isLockAds whatever was stored before.
    // Update adsWatched first, and don't call this for a skin already unlocked.
    Platform::Prefs::SetString(NameOf(skin.skinName), "isLockAds_" + std::to_string(skin.adsWatched));
}

void SkinController::ConfigSkinInfo(int id) {
    SkinInfo& skin = GetSkinInfo(id);
    // The state comes first because the two steps below depend on it. If several skins are stored
    // as isUse, the one configured last becomes lastSkinUsed.
    skin.skinState = GetSkinState(skin);
    if (skin.skinState == SkinState::isLockAds) skin.adsWatched = GetAdsWatched(NameOf(skin.skinName));
    if (skin.skinState == SkinState::isUse) Catalogue().lastSkinUsed = skin.skinName;
}

void SkinController::SetSkinState(SkinName skinName, SkinState skinState) {
    for (SkinInfo& skin : GetListSkinInfo())
        if (skin.skinName == skinName) {
            skin.skinState = skinState;
            break;
        }
    // Stores the bare state name without a count, so after setting isLockAds here GetAdsWatched
    // returns 0 until SetAdsWatched writes one.
    Platform::Prefs::SetString(NameOf(skinName), NameOf(skinState));
}

void SkinController::SetSkinToUnlocked(SkinName skinName) {
    SetSkinState(skinName, SkinState::isUnlock);
}

void SkinController::SetSkinToUsed(SkinName skinName) {
    Platform::Log::Info("skinName in skinCOntrol::" + NameOf(skinName));
    SkinController& c = Catalogue();
    // The old skin is released before the new one is marked: when both are the same skin, it ends
    // as isUse, where the reverse order would leave it isUnlock. lastSkinUsed has to name the skin
    // really worn, otherwise that one stays isUse in the store beside the new one.
    SetSkinState(c.lastSkinUsed, SkinState::isUnlock);
    SetSkinState(skinName, SkinState::isUse);
    c.lastSkinUsed = skinName;
}

std::string SkinController::GetSkinUsedSpr() {
    if (const SkinInfo* s = Worn()) return s->skinSpr;
    if (const SkinInfo* s = First()) return s->skinSpr;
    return kDefaultHandSprite;
}

std::string SkinController::GetSkinUsedUISpr() {
    if (const SkinInfo* s = Worn()) return s->skinUISpr;
    if (const SkinInfo* s = First()) return s->skinUISpr;
    return kDefaultHandSprite;
}

std::string SkinController::GetSecondSkinSpr() {
    if (const SkinInfo* s = Worn()) return s->secondSkinSpr.empty() ? s->skinSpr : s->secondSkinSpr;
    if (const SkinInfo* s = First()) return s->skinSpr;
    return kDefaultHandSecondSprite;
}

int SkinController::CurrentSkinOfferId() {
    // The id is returned as stored, without a check against the list, so it must be checked before
    // it goes to GetSkinInfo.
    return Platform::Prefs::GetInt(kOfferKey, 1);
}

void SkinController::SetCurrentSkinOfferId(int id) {
    Platform::Prefs::SetInt(kOfferKey, id);
}

int SkinController::CurrentSkinHalloweenOfferId() {
    return Platform::Prefs::GetInt(kHalloweenOfferKey, 16);
}

void SkinController::SetCurrentSkinHalloweenOfferId(int id) {
    Platform::Prefs::SetInt(kHalloweenOfferKey, id);
}

}  // namespace Assets::Larkspan::Script
