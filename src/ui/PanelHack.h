#pragma once
// The developer panel for testers: jumps to any level of either series, the rope size, the debug console,
// the start-up loading fill, the alternative level lists, the ad-mediation debugger, the event id, and a
// reset to a new player's progress. Opened by the settings' hidden taps, or with the home screen while its
// own switch HackLevelMode is on.

#include <optional>
#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelHack : public PanelBase {
  public:
    static inline PanelHack* instance = nullptr;

    Platform::Ref<Platform::InputField> ipfMap;                     // a level number
    Platform::Ref<Platform::InputField> ipfRopeSize;                // a rope size
    Platform::Ref<Platform::Button> btnHackLevelMode, btnFakeSexy;  // red while on, white while off
    Platform::Ref<Platform::Dropdown> drop;                         // the event id
    Platform::Ref<Platform::Text> txtDebugMediation;                // the label OnOffDebuggerMediation writes

    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("ipfMap", ipfMap);
        f("ipfRopeSize", ipfRopeSize);
        f("btnHackLevelMode", btnHackLevelMode);
        f("btnFakeSexy", btnFakeSexy);
        f("drop", drop);
        f("txtDebugMediation", txtDebugMediation);
    }
    void Awake() override;
    // The switches take their colours, the drop-down the stored EventID; the rope size entry is hidden.
    void Start() override;
    void OnDestroy() override;

    // Switches kept by the panel itself ("HackLevelMode", "FakeSexyMap": 1 on, 0 off).
    static bool HackLevelMode();
    static void SetHackLevelMode(bool on);
    static bool FakeSexyMap();
    static void SetFakeSexyMap(bool on);

    void ButtonTurnOnIpfRopeSize();
    // RopeSize = the decimal number written (point or comma); anything else changes nothing.
    void ButtonSetRopeSize();
    // Jumps (an empty or non-numeric entry changes nothing): a normal level or a challenge map by its
    // 1-based position (clamped to the list), or by its map number; then Play starts it and this closes.
    void ButtonSetMap();
    void ButtonSetMapOrigin();
    void ButtonSetMapChallenge();
    void ButtonSetMapChallengeOrigin();
    void ButtonDebugInGame();
    void ButtonTurnLoading();
    void ButtonHackLevelMode();
    void ButtonFakeSexyMap();
    void ChangeValueEventID();
    // "DebugMediation" 1 <-> 0, the label saying which.
    void OnOffDebuggerMediation(Platform::Text* _text);
    void ButtonDebuggerMediation();  // the switch's button: passes txtDebugMediation
    // Back to a new player's progress: counters, series indices, challenge states and skin states.
    void ButtonReset();
    // The settings close, then this panel.
    void ButtonClose();

    // The whole number written in `field`; nothing when it is empty or not a number.
    static std::optional<int> WholeNumber(const Platform::InputField* field);

  private:
    void Colour(Platform::Button* button, bool on);
    void AfterJump();
};

}  // namespace Assets::Larkspan::Script
