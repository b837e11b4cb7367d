#pragma once
// The settings pop-up over the home screen: music, sound and vibration switches (stored at once), the
// language list, the version, and a hidden tap sequence that opens the developer panel.

#include <string>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelSetting : public PanelBase {
  public:
    static inline PanelSetting* instance = nullptr;

    // The switches; the first image among each button's children shows its state.
    Platform::Ref<Platform::Button> btnMusic, btnSound, btnVibrate;
    std::string sprMusicOn, sprMusicOff, sprSoundOn, sprSoundOff, sprVibrateOn, sprVibrateOff;
    Platform::Ref<Platform::Text> txtVersionId;
    Platform::Ref<Platform::Dropdown> dropLanguage;
    std::string curLanguage;                // the package's language when the panel started
    std::vector<std::string> listLanguage;  // the package's languages when the panel started
    std::string curLanguageString;          // the language last chosen here
    std::vector<int> hackCount;             // hidden-target ids tapped since the panel opened

    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("btnMusic", btnMusic);
        f("btnSound", btnSound);
        f("btnVibrate", btnVibrate);
        f("sprMusicOn", sprMusicOn);
        f("sprMusicOff", sprMusicOff);
        f("sprSoundOn", sprSoundOn);
        f("sprSoundOff", sprSoundOff);
        f("sprVibrateOn", sprVibrateOn);
        f("sprVibrateOff", sprVibrateOff);
        f("txtVersionId", txtVersionId);
        f("dropLanguage", dropLanguage);
    }
    void Awake() override;
    // The drop-down shows the package's current language; the version text is set.
    void Start() override;
    void OnDestroy() override;

    // Each switch shows its stored setting, then shown.
    void Show(bool playSoundClick) override;
    // The tap sequence starts again; hidden.
    void Hide(bool playSoundClick) override;
    void ButtonSetting();
    void ButtonClose();
    // Music on: the home music over the home screen, else the gameplay playlist; off: the music stops.
    void ButtonMusic();
    // Sound off stops every playing effect.
    void ButtonSound();
    void ButtonVibrate();
    void ButtonMoreGame();
    // The drop-down's value picks the language: 1 Vietnamese, 2 Portuguese, 3 Spain, 4 French, 5 German,
    // 6 Italian, 7 Korean, anything else English. A language whose font cannot be read is not switched to
    // (said once in the log); the drop-down then shows the language in use again.
    void ChangeLanguage();
    // A hidden target's tap: three ids equal to the developer access sequence open the developer panel and
    // close the settings; a wrong three block further taps until the panel closes.
    void Hack(int id);

    // The developer access sequence: the setting "developerTapSequence" (three ids), else 2, 0, 1.
    static std::vector<int> AccessSequence();
    // The language name of a drop-down value, as ChangeLanguage passes it.
    static std::string LanguageOfValue(int value);

  private:
    void ShowSwitch(Platform::Button* button, bool on, const std::string& sprOn, const std::string& sprOff);
    void ShowSwitches();
};

// A hidden tap target of the settings: its press passes its own id to PanelSetting::Hack.
class HackTapTarget : public Platform::Component {
  public:
    int id = 0;
    void Fields(Platform::FieldVisitor& f) override { f("id", id); }
    void Press();
};

}  // namespace Assets::Larkspan::Script
