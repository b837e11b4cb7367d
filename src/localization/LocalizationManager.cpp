/*
 * Holds the key-to-text table of one language. Awake settles the language from the stored number
 * or the device and loads its file; ChooseLanguage swaps the table later, announces the change and
 * stores the choice. Both go through ReadFile, which fills localizedText in place and sets
 * loadedLanguage_ only on success, so its callers empty the table first and decide what becomes of
 * a partial one.
 */
#include "localization/LocalizationManager.h"

#include "localization/LanguageFile.h"
#include "localization/NotificationCenter.h"
#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceLocale.h"
#include "platform/prefs/Prefs.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(LocalizationManager)

void LocalizationManager::Awake() {
    // A second manager leaves before it touches the preferences or loads a file.
    if (instance && instance != this) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    Platform::GameObject::DontDestroyOnLoad(&gameObject());

    language = LanguageChoose::English;
    if (Platform::Prefs::HasKey(keyGameLanguage)) {
        int stored = Platform::Prefs::GetInt(keyGameLanguage);
        // A number outside the enumeration (a damaged store) reads as English.
        if (stored >= 0 && stored < kLanguageChooseCount) language = static_cast<LanguageChoose>(stored);
        Platform::Log::Debug("====================> Language choose: " + NameOf(language) +
                             "/ Id= " + std::to_string(stored));
    } else {
        language = LanguageFromDeviceCode(Platform::DeviceLocale::SystemLanguageCode());
        // Storing the device's choice makes the next start take the branch above, so a later
        // change of the device language has no effect.
        Platform::Prefs::SetInt(keyGameLanguage, static_cast<int>(language));
    }
    LoadLocalizedText(NameOf(language));

    // Index and enumeration number agree (Spanish is at 3), which lets ChooseLanguage store a list
    // index that Awake casts straight back to a language.
    lstLanguage.clear();
    for (int i = 0; i < kLanguageChooseCount; ++i) lstLanguage.push_back(static_cast<LanguageChoose>(i));
}

void LocalizationManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager in use.
    if (instance == this) instance = nullptr;
}

bool LocalizationManager::ReadFile(const std::string& languageName, std::string& error) {
    // Only the 14 names become paths: a name from elsewhere never picks the file read.
    std::optional<LanguageChoose> known = LanguageFromName(languageName);
    if (!known) {
        error = "'" + languageName + "' is not a language of the game";
        return false;
    }
    Platform::AssetData file = Platform::Assets::Read(LanguageFile::PathOf(languageName));
    if (!file) {
        error = file.error;
        return false;
    }
    // Entries go directly into the live table, so a repeated key fails with the earlier entries
    // already in it.
    if (!LanguageFile::Parse(file.data, localizedText, error)) {
        error = LanguageFile::PathOf(languageName) + ": " + error;
        return false;
    }
    loadedLanguage_ = *known;
    return true;
}

void LocalizationManager::LoadLocalizedText(const std::string& systemLanguage) {
    localizedText.clear();
    std::string error;
    if (ReadFile(systemLanguage, error)) {
        isReady = true;
        return;
    }
    // The entries read before the failure stay; a manager that never loaded a file stays not ready.
    Platform::Log::Error("language file of '" + systemLanguage + "' not loaded: " + error);
}

std::string LocalizationManager::GetLocalizedValue(Key key) const {
    auto it = localizedText.find(NameOf(key));
    return it == localizedText.end() ? missingTextString : it->second;
}

void LocalizationManager::ChooseLanguage(const std::string& languageName) {
    // A file that does not load leaves the language in use, whole: its texts, the shown ones and the
    // stored choice (said once per language).
    std::map<std::string, std::string> previous = std::move(localizedText);
    const LanguageChoose previousLanguage = loadedLanguage_;
    // A moved-from map is valid but not guaranteed empty, and leftovers would mix with the new
    // language.
    localizedText.clear();
    std::string error;
    if (!ReadFile(languageName, error)) {
        // Replaces whatever the failed read added with the complete old table.
        localizedText = std::move(previous);
        loadedLanguage_ = previousLanguage;
        // insert reports true only for a name not yet in the set, which limits the log to one line
        // per language.
        if (failedChoices_.insert(languageName).second)
            Platform::Log::Error("language '" + languageName + "' not loaded (" + error +
                                 "); the texts stay in " + NameOf(loadedLanguage_));
        return;
    }
    isReady = true;
    Notification::Data data{{"LG", languageName}};
    // Observers are called before this returns and read the manager, so the table and
    // loadedLanguage_ must already be the new ones. The language field keeps the choice made at
    // start.
    NotificationCenter::DefaultCenter()->PostNotification(this, "ChangeLanguage", data);
    int index = 0;
    for (size_t i = 0; i < lstLanguage.size(); ++i) {
        if (NameOf(lstLanguage[i]) == languageName) {
            index = static_cast<int>(i);
            break;
        }
    }
    Platform::Prefs::SetInt(keyGameLanguage, index);
}

LanguageChoose LocalizationManager::GetCurrentLanguage() {
    return GetLanguage(Platform::Prefs::GetInt(keyGameLanguage, 0));
}

LanguageChoose LocalizationManager::GetLanguage(int _id) {
    // Until Awake has filled the list, every id gives English.
    if (_id < 0 || static_cast<size_t>(_id) >= lstLanguage.size()) return LanguageChoose::English;
    return lstLanguage[static_cast<size_t>(_id)];
}

}  // namespace Assets::Larkspan::Script
