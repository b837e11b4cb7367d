/*
 * Lets a tester change stored settings and progress from one panel and start a chosen level.
 * Switches and entries follow one pattern: read the old value or the text, write the new one
 * through VariableController or Prefs, then bring the screen or console in line. The four jumps
 * store a zero-based list position and the flag that picks the series, and AfterJump then has the
 * home screen's Play read both. The panel's own switches live in the store and not in the object,
 * so their static getters work with no panel in the scene.
 */
#include "ui/PanelHack.h"

#include <algorithm>
#include <charconv>

#include "level/GameplayController.h"
#include "level/MapChallengeController.h"
#include "platform/console/Console.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/Image.h"
#include "platform/prefs/Prefs.h"
#include "progress/VariableController.h"
#include "skins/SkinController.h"
#include "ui/PanelHome.h"
#include "ui/PanelSetting.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelHack)
LONGARM_ACTION(PanelHack, ButtonTurnOnIpfRopeSize)
LONGARM_ACTION(PanelHack, ButtonSetRopeSize)
LONGARM_ACTION(PanelHack, ButtonSetMap)
LONGARM_ACTION(PanelHack, ButtonSetMapOrigin)
LONGARM_ACTION(PanelHack, ButtonSetMapChallenge)
LONGARM_ACTION(PanelHack, ButtonSetMapChallengeOrigin)
LONGARM_ACTION(PanelHack, ButtonDebugInGame)
LONGARM_ACTION(PanelHack, ButtonTurnLoading)
LONGARM_ACTION(PanelHack, ButtonHackLevelMode)
LONGARM_ACTION(PanelHack, ButtonFakeSexyMap)
LONGARM_ACTION(PanelHack, ChangeValueEventID)
LONGARM_ACTION(PanelHack, ButtonDebuggerMediation)
LONGARM_ACTION(PanelHack, ButtonReset)
LONGARM_ACTION(PanelHack, ButtonClose)

using VC = VariableController;
using SC = SkinController;

namespace {
// Keys of the stored switches. The strings identify the saved values: after a change of one, its
// switch would read 0, that is off, on a device where it had been on.
constexpr const char* kHackLevelMode = "HackLevelMode";
constexpr const char* kFakeSexyMap = "FakeSexyMap";
constexpr const char* kDebugMediation = "DebugMediation";

// Takes either decimal mark: "1,5" and "1.5" both give 1.5. The whole text must be the number, so
// "1.5x" fails because parsing stops before the end, and "1,234.5" fails because it turns into
// "1.234.5". from_chars skips no leading space, so " 2" fails as well.
std::optional<float> Decimal(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    float value = 0.0f;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

void PanelHack::Awake() {
    if (!instance) instance = this;
}

void PanelHack::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool PanelHack::HackLevelMode() {
    // Read from the store at each call, with off as the default. PanelHome::Show asks on each
    // opening, so a change counts from the next time the home screen opens.
    return Platform::Prefs::GetInt(kHackLevelMode, 0) != 0;
}

void PanelHack::SetHackLevelMode(bool on) {
    Platform::Prefs::SetInt(kHackLevelMode, on ? 1 : 0);
}

bool PanelHack::FakeSexyMap() {
    return Platform::Prefs::GetInt(kFakeSexyMap, 0) != 0;
}

void PanelHack::SetFakeSexyMap(bool on) {
    Platform::Prefs::SetInt(kFakeSexyMap, on ? 1 : 0);
}

void PanelHack::Start() {
    Colour(btnHackLevelMode.Get(), HackLevelMode());
    Colour(btnFakeSexy.Get(), FakeSexyMap());
    if (Platform::Dropdown* d = drop.Get()) {
        // Set without notifying, as a notification could lead to ChangeValueEventID and write the
        // value straight back while the panel is only being filled.
        d->SetValueWithoutNotify(VC::EventID());
        d->RefreshShownValue();
    }
    if (Platform::InputField* rope = ipfRopeSize.Get()) rope->gameObject().SetActive(false);
}

void PanelHack::Colour(Platform::Button* button, bool on) {
    // A missing button, or one without an Image, is passed over, so a switch works even without
    // its picture.
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<Platform::Image>())
        image->color = on ? Platform::Color{1.0f, 0.0f, 0.0f, 1.0f} : Platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

std::optional<int> PanelHack::WholeNumber(const Platform::InputField* field) {
    // The entry must be a number from end to end: "12" gives 12 and "-3" gives -3, while "12a", "
    // 12" and "+12" give nothing. A number too large for int is reported through `ec` and also
    // gives nothing, so callers never see a cut-off value.
    if (!field || field->text.empty()) return std::nullopt;
    const std::string& t = field->text;
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

void PanelHack::ButtonTurnOnIpfRopeSize() {
    VC::SetTurnOnIpfRopeSize(!VC::TurnOnIpfRopeSize());
    if (Platform::InputField* rope = ipfRopeSize.Get()) rope->gameObject().SetActive(VC::TurnOnIpfRopeSize());
}

void PanelHack::ButtonSetRopeSize() {
    const Platform::InputField* rope = ipfRopeSize.Get();
    if (!rope) return;
    if (std::optional<float> size = Decimal(rope->text)) VC::SetRopeSize(*size);
}

void PanelHack::AfterJump() {
    // Callers store the position and ChallengeOnLastTime before this, since ButtonPlay reads them
    // at once. It reads them only while CurrentMapType is normal; with another type it plays the
    // Halloween series.
    if (PanelHome::instance) PanelHome::instance->ButtonPlay();
    Hide(false);
}

void PanelHack::ButtonSetMap() {
    std::optional<int> number = WholeNumber(ipfMap.Get());
    GameplayController* gc = GameplayController::instance;
    if (!number || !gc) return;
    // With 50 levels `last` is 49: entry 1 gives 0, entry 0 gives -1 and is raised to 0, entry 60
    // gives 59 and is lowered to 49. For an empty list the max keeps `last` at 0, because
    // std::clamp needs an upper bound that is not below the lower one.
    const int last = std::max(0, static_cast<int>(gc->listMapId.size()) - 1);
    VC::SetCurrentMapId(std::clamp(*number - 1, 0, last));
    VC::SetChallengeOnLastTime(false);
    AfterJump();
}

void PanelHack::ButtonSetMapChallenge() {
    std::optional<int> number = WholeNumber(ipfMap.Get());
    GameplayController* gc = GameplayController::instance;
    if (!number || !gc) return;
    const int last = std::max(0, static_cast<int>(gc->listMapChallengeId.size()) - 1);
    VC::SetCurrentMapChallengeId(std::clamp(*number - 1, 0, last));
    Platform::Log::Info("cur cl id::" + std::to_string(VC::CurrentMapChallengeId()));
    // True sends ButtonPlay to the challenge list, false to the normal one. Without this line Play
    // would follow whichever series was stored last.
    VC::SetChallengeOnLastTime(true);
    AfterJump();
}

void PanelHack::ButtonSetMapOrigin() {
    std::optional<int> number = WholeNumber(ipfMap.Get());
    GameplayController* gc = GameplayController::instance;
    if (!number || !gc) return;
    Platform::Log::Info("mapId::" + std::to_string(*number));
    // Here the entry is a map number to look up, not a position. With 7, 3, 9 in the list, entry 3
    // is found at index 1, so CurrentMapId becomes 1. If a number occurs twice the first place
    // wins; if it is absent nothing is stored.
    auto it = std::find(gc->listMapId.begin(), gc->listMapId.end(), *number);
    if (it == gc->listMapId.end()) return;
    const int i = static_cast<int>(it - gc->listMapId.begin());
    Platform::Log::Info("i::" + std::to_string(i));
    VC::SetCurrentMapId(i);
    VC::SetChallengeOnLastTime(false);
    AfterJump();
}

void PanelHack::ButtonSetMapChallengeOrigin() {
    std::optional<int> number = WholeNumber(ipfMap.Get());
    GameplayController* gc = GameplayController::instance;
    if (!number || !gc) return;
    Platform::Log::Info("mapId::" + std::to_string(*number));
    // The same lookup in the challenge list. A number found only in the normal list ends here,
    // with the progress untouched.
    auto it = std::find(gc->listMapChallengeId.begin(), gc->listMapChallengeId.end(), *number);
    if (it == gc->listMapChallengeId.end()) return;
    const int i = static_cast<int>(it - gc->listMapChallengeId.begin());
    Platform::Log::Info("i::" + std::to_string(i));
    VC::SetCurrentMapChallengeId(i);
    VC::SetChallengeOnLastTime(true);
    AfterJump();
}

void PanelHack::ButtonDebugInGame() {
    VC::SetDebugInGame(!VC::DebugInGame());
    Platform::Console::SetPopupEnabled(VC::DebugInGame());
}

void PanelHack::ButtonTurnLoading() {
    VC::SetTurnOffLoading(!VC::TurnOffLoading());
}

void PanelHack::ButtonHackLevelMode() {
    SetHackLevelMode(!HackLevelMode());
    Colour(btnHackLevelMode.Get(), HackLevelMode());
}

void PanelHack::ButtonFakeSexyMap() {
    SetFakeSexyMap(!FakeSexyMap());
    Colour(btnFakeSexy.Get(), FakeSexyMap());
}

void PanelHack::ChangeValueEventID() {
    // The position of the chosen option is stored as the event id, so the order of the options has
    // to match the EventType values that PanelHome::ThemeNow compares it with.
    if (const Platform::Dropdown* d = drop.Get()) VC::SetEventID(d->value);
}

void PanelHack::OnOffDebuggerMediation(Platform::Text* _text) {
    // The old state is read before the write, and the label then names the new one. Without a
    // label the stored switch still flips.
    const bool wasOn = Platform::Prefs::GetInt(kDebugMediation, 0) != 0;
    Platform::Prefs::SetInt(kDebugMediation, wasOn ? 0 : 1);
    if (_text)
        _text->text = wasOn ? "DebuggerMed: Off - da tat debug" : "DebuggerMed: On - vao lai game la dc";
}

void PanelHack::ButtonDebuggerMediation() {
    OnOffDebuggerMediation(txtDebugMediation.Get());
}

void PanelHack::ButtonReset() {
    VC::SetUnlockChallengeMode(false);
    VC::SetCurrentMap(0);
    VC::SetCurrentMapId(0);
    VC::SetHighestMapIdAvailable(0);
    VC::SetCurrentMapChallengeId(0);
    VC::SetHighestMapChallengeIdAvailable(0);
    VC::SetCountMatchShowRate(0);
    VC::SetIsRate(false);
    VC::SetIsShowRateFirst(false);
    VC::SetCountMatchShowPush(0);
    VC::SetIsShowPushFirst(false);
    VC::SetShowHintFirstTime(false);
    SC::SetCurrentSkinOfferId(1);
    SC::SetCurrentSkinHalloweenOfferId(1);
    VC::SetChallengeOnLastTime(false);
    VC::SetCoinChallenge(0);
    VC::SetTurnOffLoading(false);

    const int challenges = static_cast<int>(MapChallengeController::GetListmapChallengeInfo().size());
    // The loop locks challenge 0 as well, so it has to run before the line that gives map 0
    // isCoinRemain, the state from which a skip pays coins. In the other order map 0 would end up
    // locked.
    for (int i = 0; i < challenges; ++i) MapChallengeController::SetState(i, MapChallengeState::isLock);
    MapChallengeController::SetState(0, MapChallengeState::isCoinRemain);

    // Taken by reference, since the changes are meant for the shared list and a copy would be
    // thrown away. Each skin gets its skinStateOrigin back and loses its stored key before
    // ConfigSkinInfo is called for its index.
    auto& skins = SC::GetListSkinInfo();
    for (int i = 0; i < static_cast<int>(skins.size()); ++i) {
        SC::SkinInfo& skin = skins[static_cast<size_t>(i)];
        skin.adsWatched = 0;
        skin.skinState = skin.skinStateOrigin;
        Platform::Prefs::DeleteKey(SC::NameOf(skin.skinName));
        SC::ConfigSkinInfo(i);
    }
    Colour(btnHackLevelMode.Get(), HackLevelMode());
}

void PanelHack::ButtonClose() {
    // A missing settings panel does not keep this one from closing.
    if (PanelSetting::instance) PanelSetting::instance->Hide(false);
    Hide(false);
}

}  // namespace Assets::Larkspan::Script
