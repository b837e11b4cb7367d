/*
 * Gives typed access to the game's values in the preference store. Getters read and setters write
 * the store on each call; the one thing held in memory is the source of the normal level count,
 * which caps the highest normal level. Setting the current normal or Halloween level also raises
 * the highest one reached. A key is the link to what players have already stored, so changing its
 * spelling makes the value read as its default.
 */
#include "progress/VariableController.h"

#include "platform/prefs/Prefs.h"

#include <string_view>
#include <utility>

namespace Assets::Larkspan::Script {
namespace {

using Platform::Prefs;

// A function-local static is built on first use, so the source can be registered from any start-up
// code. It is empty until then.
std::function<int()>& NormalLevelCount() {
    static std::function<int()> source;
    return source;
}

int Int(std::string_view key, int def) {
    return Prefs::GetInt(key, def);
}
void SetInt(std::string_view key, int v) {
    Prefs::SetInt(key, v);
}

// The two reading rules for stored booleans.
bool NonZero(std::string_view key, bool def) {
    // Any value but 0 counts as true. A stored 2 is true here and false under ExactlyOne; the two
    // rules agree on the 0 and 1 that SetBool writes.
    return Prefs::GetInt(key, def ? 1 : 0) != 0;
}
bool ExactlyOne(std::string_view key, bool def) {
    return Prefs::GetInt(key, def ? 1 : 0) == 1;
}
void SetBool(std::string_view key, bool v) {
    Prefs::SetInt(key, v ? 1 : 0);
}

// Tutorial switches an older version stored: any stored value is dropped, so the read yields def.
int DeleteThenRead(std::string_view key, int def) {
    // The read itself changes the store: a stored 7 is deleted, and GetInt then finds no key and
    // returns def.
    if (Prefs::HasKey(key)) Prefs::DeleteKey(key);
    return Prefs::GetInt(key, def);
}

}  // namespace

void VariableController::SetNormalLevelCountSource(std::function<int()> source) {
    // Replaces the earlier source; an empty function takes the cap away again.
    NormalLevelCount() = std::move(source);
}

int VariableController::CurrentMapId() {
    return Int("CurrentMapId", 0);
}
void VariableController::SetCurrentMapId(int v) {
    // The current id is stored without a cap, while the highest passes through its own setter.
    // With 50 levels, setting 50 stores 50 as current and leaves the highest as it was. Going back
    // to an earlier level does not lower the highest.
    SetInt("CurrentMapId", v);
    if (HighestMapIdAvailable() < v) SetHighestMapIdAvailable(v);
}

int VariableController::HighestMapIdAvailable() {
    return Int("HighestMapIdAvailable", 0);
}
void VariableController::SetHighestMapIdAvailable(int v) {
    // Without a registered level list (tools, tests, before the level flow starts) there is no cap:
    // dropping a player's progress would be worse than an index past the last level.
    const auto& count = NormalLevelCount();
    // Ids count from 0, so with 50 levels 49 is the last one accepted. A larger value is dropped,
    // not clamped, and the old one stays. The count is asked for on each call, so it follows a
    // list that changes.
    if (count && v >= count()) return;
    // There is no comparison with the stored value here: a direct call can lower the highest
    // level.
    SetInt("HighestMapIdAvailable", v);
}

int VariableController::MapIdForLog() {
    // Ids start at 0, so the first level is logged as 1.
    return CurrentMapId() + 1;
}

int VariableController::CurrentMap() {
    return Int("CurrentMap", 0);
}
void VariableController::SetCurrentMap(int v) {
    SetInt("CurrentMap", v);
}

EventType VariableController::CurrentMapType() {
    int v = Int("CurrentMapType", static_cast<int>(EventType::normal));
    // A stored number that matches no known series reads as normal, so callers never get an
    // EventType outside the enumeration.
    return v == static_cast<int>(EventType::halloween) ? EventType::halloween : EventType::normal;
}
void VariableController::SetCurrentMapType(EventType v) {
    SetInt("CurrentMapType", static_cast<int>(v));
}

int VariableController::CurrentMapHalloweenID() {
    return Int("CurrentMapHalloweenID", 0);
}
void VariableController::SetCurrentMapHalloweenID(int v) {
    SetInt("CurrentMapHalloweenID", v);
    // Raises the highest level as the normal series does, but no level count caps it.
    if (HighestMapHalloweenID() < v) SetHighestMapHalloweenID(v);
}

int VariableController::HighestMapHalloweenID() {
    return Int("HighestMapHalloweenID", 0);
}
void VariableController::SetHighestMapHalloweenID(int v) {
    SetInt("HighestMapHalloweenID", v);
}

bool VariableController::ChallengeOnLastTime() {
    return NonZero("ChallengeOnLastTime", false);
}
void VariableController::SetChallengeOnLastTime(bool v) {
    SetBool("ChallengeOnLastTime", v);
}

int VariableController::CurrentMapChallengeId() {
    return Int("CurrentMapChallengeId", 0);
}
void VariableController::SetCurrentMapChallengeId(int v) {
    // Unlike the two setters for the other series, this leaves the highest challenge id alone;
    // callers set that themselves.
    SetInt("CurrentMapChallengeId", v);
}

int VariableController::HighestMapChallengeIdAvailable() {
    return Int("HighestMapChallengeIdAvailable", 0);
}
void VariableController::SetHighestMapChallengeIdAvailable(int v) {
    SetInt("HighestMapChallengeIdAvailable", v);
}

bool VariableController::UnlockChallengeMode() {
    return NonZero("UnlockChallengeMode", false);
}
void VariableController::SetUnlockChallengeMode(bool v) {
    SetBool("UnlockChallengeMode", v);
}

int VariableController::CoinChallenge() {
    return Int("CoinChallenge", 0);
}
void VariableController::SetCoinChallenge(int v) {
    SetInt("CoinChallenge", v);
}

int VariableController::EventID() {
    return Int("EventID", 0);
}
void VariableController::SetEventID(int v) {
    SetInt("EventID", v);
}

int VariableController::AddLevel() {
    // The default of -1 keeps "nothing stored" apart from a stored 0.
    return Int("AddLevel", -1);
}
void VariableController::SetAddLevel(int v) {
    SetInt("AddLevel", v);
}

bool VariableController::ShowHintFirstTime() {
    // Level progress outranks the stored switch: once either id is 4 or more this is true, even
    // after SetShowHintFirstTime(false). At 3 or below the switch decides.
    return CurrentMapId() > 3 || HighestMapIdAvailable() > 3 || Int("ShowHintFirstTime", 0) == 1;
}
void VariableController::SetShowHintFirstTime(bool v) {
    SetBool("ShowHintFirstTime", v);
}

int VariableController::LastLevelShowOfferSkin() {
    return Int("LastLevelShowOfferSkin", 5);
}
void VariableController::SetLastLevelShowOfferSkin(int v) {
    SetInt("LastLevelShowOfferSkin", v);
}

int VariableController::Tutorial_0_Android_MapIdOn() {
    // Yields 0 whatever was stored, and the key is gone afterwards.
    return DeleteThenRead("Tutorial_0_Android_MapIdOn", 0);
}
int VariableController::Tutorial_1_Android_MapIdOn() {
    return DeleteThenRead("Tutorial_1_Android_MapIdOn", 1);
}

int VariableController::CountMatchShowRate() {
    return Int("CountMatchShowRate", 0);
}
void VariableController::SetCountMatchShowRate(int v) {
    SetInt("CountMatchShowRate", v);
}

bool VariableController::IsShowRateFirst() {
    // The key begins with a small i, unlike the method name; "IsShowRate" would miss the stored
    // value. The push counterpart below has the same spelling.
    return ExactlyOne("isShowRate", false);
}
void VariableController::SetIsShowRateFirst(bool v) {
    SetBool("isShowRate", v);
}

bool VariableController::IsRate() {
    return ExactlyOne("IsRate", false);
}
void VariableController::SetIsRate(bool v) {
    SetBool("IsRate", v);
}

int VariableController::CountMatchShowPush() {
    return Int("CountMatchShowPush", 0);
}
void VariableController::SetCountMatchShowPush(int v) {
    SetInt("CountMatchShowPush", v);
}

bool VariableController::IsShowPushFirst() {
    return ExactlyOne("isShowPush", false);
}
void VariableController::SetIsShowPushFirst(bool v) {
    SetBool("isShowPush", v);
}

bool VariableController::Sound() {
    // Sound, music and vibration are on until the player's choice is stored, hence the default of
    // true.
    return NonZero("Sound", true);
}
void VariableController::SetSound(bool v) {
    SetBool("Sound", v);
}

bool VariableController::Music() {
    return NonZero("Music", true);
}
void VariableController::SetMusic(bool v) {
    SetBool("Music", v);
}

bool VariableController::Vibrate() {
    return NonZero("Vibrate", true);
}
void VariableController::SetVibrate(bool v) {
    SetBool("Vibrate", v);
}

float VariableController::RopeSize() {
    // Until a size is stored the rope uses 0.12. The setter stores what it is given, without a
    // range check.
    return Prefs::GetFloat("RopeSize", 0.12f);
}
void VariableController::SetRopeSize(float v) {
    Prefs::SetFloat("RopeSize", v);
}

bool VariableController::TurnOnIpfRopeSize() {
    return NonZero("TurnOnIpfRopeSize", false);
}
void VariableController::SetTurnOnIpfRopeSize(bool v) {
    SetBool("TurnOnIpfRopeSize", v);
}

bool VariableController::DebugInGame() {
    // Off unless a nonzero value was stored, like the switches before and after it.
    return NonZero("DebugInGame", false);
}
void VariableController::SetDebugInGame(bool v) {
    SetBool("DebugInGame", v);
}

bool VariableController::TurnOffLoading() {
    return NonZero("TurnOffLoading", false);
}
void VariableController::SetTurnOffLoading(bool v) {
    SetBool("TurnOffLoading", v);
}

}  // namespace Assets::Larkspan::Script
