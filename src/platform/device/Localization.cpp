/*
 * Holds interface texts by language and term, and upper-cases text by the rules of a language. All
 * calls share one table, which starts with built-in English and grows through SetTerm. GetTerm
 * looks only in the current language, so a language has to be added with SetTerm before
 * SetCurrentLanguage accepts it.
 */
#include "platform/device/Localization.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <utility>

namespace Platform {

namespace {

struct Tables {
    // Kept beside the map because the map sorts its keys and would lose the order in which
    // languages were added.
    std::vector<std::string> order;                                   // language names, English first
    std::map<std::string, std::map<std::string, std::string>> terms;  // language -> term -> text
    std::string current = "English";
};

// Built-in English: the interface terms the screens ask for and the level objects' remarks.
Tables BuiltIn() {
    Tables t;
    t.order = {"English"};
    auto& en = t.terms["English"];
    // In English each term is its own text, so one list fills both sides.
    for (const char* term :
         {"level", "use it", "used", "get", "unlock after level 5", "Good job, troublemaker!",
          "Woah, sexy lady!", "Run... run ... run...", "Ouch...it hurts!", "Next time, let's revenge!",
          "So pretty, but hurts T_T", "Eww, so disgusting", "ECCHHH...ACCHHH...", "oh my god!!",
          "Try harder next time T_T", "squid game, let's go!", "let's revenge!"})
        en[term] = term;
    return t;
}

Tables& State() {
    static Tables tables = BuiltIn();
    return tables;
}

}  // namespace

std::optional<std::string> Localization::GetTerm(const std::string& term) {
    Tables& t = State();
    auto lang = t.terms.find(t.current);
    if (lang == t.terms.end()) return std::nullopt;
    auto it = lang->second.find(term);
    // A term absent from the current language gives nullopt, with no fallback to English; the
    // caller decides what to show.
    if (it == lang->second.end()) return std::nullopt;
    return it->second;
}

// The reference is to the shared state, so its text changes with the next SetCurrentLanguage or
// Reset.
const std::string& Localization::CurrentLanguage() {
    return State().current;
}

bool Localization::SetCurrentLanguage(const std::string& name) {
    Tables& t = State();
    if (!t.terms.count(name)) return false;
    t.current = name;
    return true;
}

std::vector<std::string> Localization::Languages() {
    return State().order;
}

void Localization::SetTerm(const std::string& language, const std::string& term, const std::string& text) {
    Tables& t = State();
    // The test has to come before the next statement, whose operator[] creates the language;
    // afterwards it would always be found and never be listed.
    if (!t.terms.count(language)) t.order.push_back(language);
    t.terms[language][term] = text;
}

void Localization::Reset() {
    // Drops added languages and changed texts, and makes English current again.
    State() = BuiltIn();
}

std::string Localization::LocaleOf(const std::string& language) {
    static const std::map<std::string, std::string> ids = {
        {"English", "en"}, {"Vietnamese", "vi"}, {"Portuguese", "pt"}, {"Spain", "es"},
        {"Spanish", "es"}, {"French", "fr"},     {"German", "de"},     {"Italian", "it"},
        {"Korean", "ko"},  {"Turkish", "tr"},    {"Russian", "ru"},    {"Japanese", "ja"},
        {"Chinese", "zh"}, {"Arabic", "ar"},     {"Indonesian", "id"}};
    auto it = ids.find(language);
    // An unlisted language gets the English casing rules.
    return it == ids.end() ? "en" : it->second;
}

std::string Localization::ToUpper(std::string_view utf8) {
    return ToUpper(utf8, LocaleOf(State().current));
}

std::string Localization::ToUpper(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
    // The locale matters: under "tr" an "i" becomes a dotted capital İ, under "en" a plain "I".
    // The result can also be longer than the input, as "ß" becomes "SS".
    text.toUpper(icu::Locale(localeId.c_str()));
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace Platform
