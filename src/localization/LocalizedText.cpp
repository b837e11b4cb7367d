/*
 * Fetches a key's text from the LocalizationManager, applies the casing and framing options in a
 * fixed order and writes the result to the object's Text. Start and OnEnable both register for
 * ChangeLanguage and show the text; a later notification leads back to SetLanguage, which asks the
 * manager anew. A missing manager or element is thrown as an exception and caught in the same
 * method, before anything is written.
 */
#include "localization/LocalizedText.h"

#include <stdexcept>

#include "localization/LocalizationManager.h"
#include "localization/NotificationCenter.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/localization/TextCase.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(LocalizedText)
LONGARM_NOTIFICATION_METHOD(LocalizedText, ChangeLanguage)

namespace {

// The locale that cases texts: the loaded language's, English without a manager.
std::string CurrentLocale() {
    LanguageChoose loaded = LocalizationManager::instance ? LocalizationManager::instance->loadedLanguage()
                                                          : LanguageChoose::English;
    return LocaleIdOf(loaded);
}

}  // namespace

void LocalizedText::Start() {
    Localize();
}

void LocalizedText::OnEnable() {
    Localize();
}

void LocalizedText::Localize() {
    if (isNotLocalize) return;
    // The hub ignores an observer it already lists, so registering from both Start and OnEnable
    // still gives one call per change.
    NotificationCenter::DefaultCenter()->AddObserver(this, "ChangeLanguage");
    SetLanguage(key);
}

void LocalizedText::SetLanguage(Key shownKey) {
    try {
        LocalizationManager* manager = LocalizationManager::instance;
        if (!manager) throw std::runtime_error("no localization manager");
        std::string text = manager->GetLocalizedValue(shownKey);
        const std::string locale = LocaleIdOf(manager->loadedLanguage());
        // Each option works on the result of the one before, so with isUpper and isLower both set
        // the text ends in lower case. The added strings come after the casing and keep their own:
        // "play" with isUpper and the start string "> " becomes "> PLAY".
        if (isUpper) text = Platform::TextCase::ToUpper(text, locale);
        if (isLower) text = Platform::TextCase::ToLower(text, locale);
        if (isUpperFrChar) text = FirstLetterToUpperCase(text);
        if (isUpperAllFrChar) text = Platform::TextCase::ToTitle(text, "en_US");
        if (isStartAddString) text = keyStartString + text;
        if (isEndAddString) text = text + keyEndString;
        Platform::Text* element = gameObject().GetComponent<Platform::Text>();
        if (!element) throw std::runtime_error("no text element");
        element->text = text;
        // The language's own face, unless the scene gave this text a font of another kind.
        if (element->font.empty() || Platform::Localization::IsLanguageFont(element->font))
            element->font = Platform::Localization::FontFor(NameOf(manager->loadedLanguage()));
    } catch (const std::exception&) {
        // The element keeps its previous text.
    }
}

void LocalizedText::ChangeLanguage(const Notification& receivedData) {
    auto it = receivedData.data.find("LG");
    // Only the presence of "LG" matters here; the language itself comes from the manager, which
    // has switched before posting.
    if (it == receivedData.data.end()) return;
    // Goes back to the key field, so a different key passed to SetLanguage earlier is not kept
    // across a language change.
    SetLanguage(key);
}

std::string LocalizedText::FirstLetterToUpperCase(const std::string& s) {
    if (s.empty()) throw std::invalid_argument("There is no first letter");
    return Platform::TextCase::FirstLetterUpper(s, CurrentLocale());
}

}  // namespace Assets::Larkspan::Script
