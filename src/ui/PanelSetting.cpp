/*
 * Drives the settings pop-up. Each switch button flips its stored setting, redraws its image from
 * the stored value and then acts on the audio where needed. The language list is filled in by
 * Start and read by ChangeLanguage, which refuses a language without a readable font and otherwise
 * switches both the package and the game's own texts. HackTapTarget presses collect in hackCount,
 * which Hide empties, so a tap sequence has to be completed within one opening.
 */
#include "ui/PanelSetting.h"

#include <charconv>
#include <set>

#include "audio/SoundMusicController.h"
#include "localization/LanguageChoose.h"
#include "localization/LocalizationManager.h"
#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/DeviceInfo.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/Image.h"
#include "platform/localization/Localization.h"
#include "progress/VariableController.h"
#include "ui/PanelHack.h"
#include "ui/PanelHome.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelSetting)
LONGARM_COMPONENT(HackTapTarget)
LONGARM_ACTION(PanelSetting, ButtonSetting)
LONGARM_ACTION(PanelSetting, ButtonClose)
LONGARM_ACTION(PanelSetting, ButtonMusic)
LONGARM_ACTION(PanelSetting, ButtonSound)
LONGARM_ACTION(PanelSetting, ButtonVibrate)
LONGARM_ACTION(PanelSetting, ButtonMoreGame)
LONGARM_ACTION(PanelSetting, ChangeLanguage)
LONGARM_ACTION(HackTapTarget, Press)

using VC = VariableController;

namespace {

// The language's own mechanism name for a package language ("Spain" is "Spanish" there).
std::string OwnLanguageName(const std::string& packageName) {
    return packageName == "Spain" ? "Spanish" : packageName;
}

// The first image among a button's children (the button's own object excluded).
Platform::Image* SwitchImage(Platform::Button* button) {
    if (!button) return nullptr;
    // A child's whole subtree is searched before the next child, so the order of the children
    // decides which image acts as the switch. With no image found, ShowSwitch changes nothing.
    for (Platform::Transform* child : button->transform().children())
        if (auto* image = child->gameObject().GetComponentInChildren<Platform::Image>(true)) return image;
    return nullptr;
}

}  // namespace

void PanelSetting::Awake() {
    if (!instance) instance = this;
}

void PanelSetting::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelSetting::Start() {
    curLanguage = Platform::Localization::CurrentLanguage();
    listLanguage = Platform::Localization::Languages();
    if (Platform::Dropdown* drop = dropLanguage.Get()) {
        // Stays 0, the first entry, when the current language is not in the list.
        int index = 0;
        for (size_t i = 0; i < listLanguage.size(); ++i)
            if (listLanguage[i] == curLanguage) index = static_cast<int>(i);
        // Set without notifying, because this only shows the language in use and is not a choice
        // by the player.
        drop->SetValueWithoutNotify(index);
        drop->RefreshShownValue();
    }
    if (Platform::Text* version = txtVersionId.Get())
        version->text = Platform::DeviceInfo::ApplicationVersion();
}

void PanelSetting::Show(bool playSoundClick) {
    ShowSwitches();
    PanelBase::Show(playSoundClick);
}

void PanelSetting::Hide(bool playSoundClick) {
    // Also lifts the block that three wrong taps put on Hack.
    hackCount.clear();
    PanelBase::Hide(playSoundClick);
}

void PanelSetting::ButtonSetting() {
    Show(true);
}

void PanelSetting::ButtonClose() {
    Hide(true);
}

void PanelSetting::ShowSwitch(Platform::Button* button, bool on, const std::string& sprOn,
                              const std::string& sprOff) {
    if (Platform::Image* image = SwitchImage(button)) image->sprite = on ? sprOn : sprOff;
}

void PanelSetting::ShowSwitches() {
    ShowSwitch(btnMusic.Get(), VC::Music(), sprMusicOn, sprMusicOff);
    ShowSwitch(btnSound.Get(), VC::Sound(), sprSoundOn, sprSoundOff);
    ShowSwitch(btnVibrate.Get(), VC::Vibrate(), sprVibrateOn, sprVibrateOff);
}

void PanelSetting::ButtonMusic() {
    VC::SetMusic(!VC::Music());
    // Read back from the store, so the image shows what was really saved.
    ShowSwitch(btnMusic.Get(), VC::Music(), sprMusicOn, sprMusicOff);
    SoundMusicController* sound = SoundMusicController::instance;
    if (!sound) return;
    // The new setting is already stored here: a press with music on arrives with Music() false and
    // stops it.
    if (!VC::Music())
        sound->StopMusic();
    else if (PanelHome::instance && PanelHome::instance->IsVisible())
        sound->PlayMusicHome();
    else
        sound->PlayMusicGameplay("");
}

void PanelSetting::ButtonSound() {
    VC::SetSound(!VC::Sound());
    ShowSwitch(btnSound.Get(), VC::Sound(), sprSoundOn, sprSoundOff);
    // Switching sound on starts nothing; effects are heard again as they are next played.
    if (!VC::Sound() && SoundMusicController::instance) SoundMusicController::instance->StopSound();
}

void PanelSetting::ButtonVibrate() {
    VC::SetVibrate(!VC::Vibrate());
    ShowSwitch(btnVibrate.Get(), VC::Vibrate(), sprVibrateOn, sprVibrateOff);
}

void PanelSetting::ButtonMoreGame() {}

std::string PanelSetting::LanguageOfValue(int value) {
    static const char* const names[] = {"English", "Vietnamese", "Portuguese", "Spain",
                                        "French",  "German",     "Italian",    "Korean"};
    // Value 3 gives "Spain"; 0, 8 and -1 all give "English". Start selects an entry by its place
    // in the package's language list, so that list and this table must keep the same order.
    return value >= 1 && value <= 7 ? names[value] : "English";
}

void PanelSetting::ChangeLanguage() {
    Platform::Dropdown* drop = dropLanguage.Get();
    // Without a drop-down the value counts as 0, which means English.
    const std::string name = LanguageOfValue(drop ? drop->value : 0);
    // A font that cannot be read would draw every text as nothing: the language in use stays.
    const std::string font = Platform::Localization::FontFor(name);
    if (!Platform::Assets::Exists(font)) {
        static std::set<std::string> said;
        // insert reports true only for a name not yet in the set, and the static set outlives the
        // panel, so each language is logged once per run.
        if (said.insert(name).second)
            Platform::Log::Error("language '" + name + "' not switched to: its font " + font +
                                 " cannot be read; the texts stay in " +
                                 Platform::Localization::CurrentLanguage());
        // The drop-down already shows the refused choice, so it is put back, without notifying, to
        // keep this method from being entered again.
        if (drop) {
            const auto languages = Platform::Localization::Languages();
            for (size_t i = 0; i < languages.size(); ++i)
                if (languages[i] == Platform::Localization::CurrentLanguage())
                    drop->SetValueWithoutNotify(static_cast<int>(i));
            drop->RefreshShownValue();
        }
        return;
    }
    // Reached only after the font check, so a refused language never gets recorded here.
    curLanguageString = name;
    Platform::Localization::SetCurrentLanguage(name);
    // The game's own texts on these screens follow the same choice.
    if (LocalizationManager* own = LocalizationManager::instance) own->ChooseLanguage(OwnLanguageName(name));
}

std::vector<int> PanelSetting::AccessSequence() {
    std::vector<int> ids;
    for (const std::string& item : Platform::Settings::GetStringList("developerTapSequence")) {
        int v = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        // The whole item must be a number: "4x", " 4", an empty item or one too large for int
        // drops the entire list for the default, not just that item.
        if (ec != std::errc() || end != item.data() + item.size()) return {2, 0, 1};
        ids.push_back(v);
    }
    // A list of two or four valid numbers also falls back to 2, 0, 1.
    return ids.size() == 3 ? ids : std::vector<int>{2, 0, 1};
}

void PanelSetting::Hack(int id) {
    if (PanelHack::instance && PanelHack::instance->IsVisible()) return;
    // The taps are not a sliding window. With the sequence 2, 0, 1, tapping 2, 2, 0 fills the
    // list, and the 1 that follows is ignored until Hide clears it.
    if (hackCount.size() >= 3) return;
    hackCount.push_back(id);
    if (hackCount.size() == 3 && hackCount == AccessSequence()) {
        hackCount.clear();
        if (PanelHack::instance) PanelHack::instance->Show(true);
        // Closes without a click sound, as the developer panel's Show was already asked for one.
        Hide(false);
    }
}

void HackTapTarget::Press() {
    // A tap with no settings panel in the scene does nothing.
    if (PanelSetting::instance) PanelSetting::instance->Hack(id);
}

}  // namespace Assets::Larkspan::Script
