#pragma once
// The game's own text mechanism: one service object of the main scene that loads a language file of
// key-to-text pairs, chooses the language at start and tells LocalizedText components when it changes.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "localization/Key.h"
#include "localization/LanguageChoose.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class LocalizationManager : public Platform::Component {
  public:
    static inline LocalizationManager* instance = nullptr;

    std::map<std::string, std::string> localizedText;  // the loaded language file
    bool isReady = false;
    std::string missingTextString = "Localized text not found";  // answer for a key the file lacks
    LanguageChoose language = LanguageChoose::English;           // the language chosen at start
    std::string keyGameLanguage = "GameLanguage";                // preference key of the stored choice
    std::vector<LanguageChoose> lstLanguage;                     // index -> language, all 14 in order

    // Becomes the instance (a second manager destroys its object), picks the language (the stored number,
    // else the device's language, then stored), loads its file and fills lstLanguage.
    void Awake() override;
    void OnDestroy() override;

    // Replaces localizedText with the file of the language named `systemLanguage`; isReady: true once a
    // file was loaded. A language without a file, or a malformed file, gives one log line and leaves the
    // entries read before the failure (none for a missing file); isReady stays as it was.
    void LoadLocalizedText(const std::string& systemLanguage);
    // The text of the key's name, or missingTextString.
    std::string GetLocalizedValue(Key key) const;
    bool GetIsReady() const { return isReady; }
    // Loads the language of that name, tells every LocalizedText ("ChangeLanguage" with "LG" = the name)
    // and stores its index under keyGameLanguage. A language whose file does not load changes nothing
    // (one log line per language): the previous texts stay shown and stored.
    void ChooseLanguage(const std::string& languageName);
    // The language of the number stored under keyGameLanguage (0 when absent).
    virtual LanguageChoose GetCurrentLanguage();
    // The entry of lstLanguage at `_id`; English when `_id` is not an index of the list.
    virtual LanguageChoose GetLanguage(int _id);

    // The language whose file is loaded: its texts are cased and drawn by it.
    LanguageChoose loadedLanguage() const { return loadedLanguage_; }

    void Fields(Platform::FieldVisitor& f) override {
        f("missingTextString", missingTextString);
        f("keyGameLanguage", keyGameLanguage);
    }

  private:
    // Reads one file into localizedText; false with `error` set.
    bool ReadFile(const std::string& languageName, std::string& error);

    LanguageChoose loadedLanguage_ = LanguageChoose::English;
    std::set<std::string> failedChoices_;  // languages ChooseLanguage could not load, said once each
};

}  // namespace Assets::Larkspan::Script
