#pragma once
// On a text element: shows the text of one key of the game's own language files, cased and framed as set in
// the scene, and shows it again when the language changes ("ChangeLanguage").

#include <string>

#include "localization/Key.h"
#include "localization/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class LocalizedText : public Platform::Component {
  public:
    bool isNotLocalize = false;  // true: the component does nothing
    Key key = Key::TapToStart;
    bool isUpper = false;           // upper case
    bool isLower = false;           // lower case
    bool isUpperFrChar = false;     // first character upper, the rest lower
    bool isUpperAllFrChar = false;  // each word capitalised, by the "en-US" rules
    bool isStartAddString = false;
    std::string keyStartString;  // put in front of the text when isStartAddString
    bool isEndAddString = false;
    std::string keyEndString;  // appended when isEndAddString

    void Start() override;
    void OnEnable() override;

    // Shows the text of `key` on the Text of this object. Any failure (no manager, no Text, an empty text
    // with isUpperFrChar) leaves the previous text.
    void SetLanguage(Key shownKey);
    // Observer of "ChangeLanguage": reads "LG" from the data and shows the key again.
    void ChangeLanguage(const Notification& receivedData);
    // `s` in lower case with its first character upper case (rules of the loaded language); an empty `s`
    // throws std::invalid_argument("There is no first letter").
    static std::string FirstLetterToUpperCase(const std::string& s);

    void Fields(Platform::FieldVisitor& f) override {
        f("isNotLocalize", isNotLocalize);
        f("key", key);
        f("isUpper", isUpper);
        f("isLower", isLower);
        f("isUpperFrChar", isUpperFrChar);
        f("isUpperAllFrChar", isUpperAllFrChar);
        f("isStartAddString", isStartAddString);
        f("keyStartString", keyStartString);
        f("isEndAddString", isEndAddString);
        f("keyEndString", keyEndString);
    }

  private:
    void Localize();
};

}  // namespace Assets::Larkspan::Script
