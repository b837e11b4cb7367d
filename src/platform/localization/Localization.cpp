#include "platform/localization/Localization.h"

#include <algorithm>

#include <SDL.h>

#include <future>
#include <map>
#include <system_error>
#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceLocale.h"
#include "platform/gui/Text.h"
#include "platform/localization/TermTable.h"
#include "platform/localization/TextCase.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Font.h"

namespace Platform {

namespace {

struct Tables {
    std::vector<std::string> order;                                   // language names, English first
    std::map<std::string, std::map<std::string, std::string>> terms;  // language -> term -> text
    std::string current = "English";
};

// Built-in English until the tables file is read: the terms the game's own code asks for, as themselves.
Tables BuiltIn() {
    Tables t;
    t.order = {"English"};
    auto& en = t.terms["English"];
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

struct Listeners {
    std::map<int, Localization::Listener> byId;
    int nextId = 1;
};

Listeners& ListenerState() {
    static Listeners listeners;
    return listeners;
}

// The text widget's default font before the package first chose one (Reset puts it back).
const std::string& OriginalDefaultFont() {
    static const std::string original = Text::defaultFont;
    return original;
}

// Makes `name` current, gives texts without a font of their own the language's font, and tells listeners.
void Apply(const std::string& name) {
    OriginalDefaultFont();
    State().current = name;
    Text::defaultFont = Localization::FontFor(name);
    // A listener may add or remove listeners: walk a copy and skip the ones removed meanwhile.
    std::map<int, Localization::Listener> copy = ListenerState().byId;
    for (auto& [id, listener] : copy)
        if (ListenerState().byId.count(id) && listener) listener();
}

// The two-letter codes of the interface languages, in the package's order.
const std::vector<std::pair<std::string, std::string>>& InterfaceLanguages() {
    static const std::vector<std::pair<std::string, std::string>> languages = {
        {"en", "English"}, {"vi", "Vietnamese"}, {"pt", "Portuguese"}, {"es", "Spain"},
        {"fr", "French"},  {"de", "German"},     {"it", "Italian"},    {"ko", "Korean"}};
    return languages;
}

// A tables file read and parsed off the frame thread (ReadTablesInBackground).
struct ReadTables {
    std::string path;
    bool read = false;  // the file could be read; `error` says why not, or why it did not parse
    std::string error;
    TermTable table;
};

std::future<ReadTables>& PendingRead() {
    static std::future<ReadTables> pending;
    return pending;
}

ReadTables ReadAndParse(const std::string& assetPath) {
    ReadTables out;
    out.path = assetPath;
    AssetData file = Assets::Read(assetPath);
    out.read = static_cast<bool>(file);
    if (!out.read)
        out.error = file.error;
    else if (!TermTable::Parse(file.data, out.table, out.error))
        out.table = TermTable{};
    return out;
}

// Makes a parsed table the package's tables; false (one log line, tables as they were) for a failed read.
bool Install(ReadTables got) {
    if (!got.read) {
        Log::Error("translation tables not loaded: " + got.error);
        return false;
    }
    if (!got.error.empty()) {
        Log::Error("translation tables '" + got.path + "' not loaded: " + got.error);
        return false;
    }
    Tables& t = State();
    t.order = got.table.languages;
    t.terms.clear();
    for (const std::string& language : got.table.languages)
        t.terms[language] = std::move(got.table.texts[language]);
    if (!t.terms.count(t.current)) Apply(t.order.front());
    return true;
}

}  // namespace

void Localization::ReadTablesInBackground(const std::string& assetPath) {
    if (PendingRead().valid()) PendingRead().wait();
    try {
        PendingRead() = std::async(std::launch::async, [assetPath] {
            ReadTables got = ReadAndParse(assetPath);
            SDL_TLSCleanup();  // SDL keeps an error text per thread (a missing file sets one); this one ends
            return got;
        });
    } catch (const std::system_error&) {  // no thread to be had: Start reads the file itself
    }
}

std::string Localization::Start() {
    const bool tablesRead = LoadTables();
    const Tables& t = State();
    // A language of the game that the tables lack now (a broken or missing file) stays remembered: the
    // language used instead serves this run only. A value that names no language of the game is chosen again.
    bool keepRemembered = false;
    if (Prefs::HasKey(kPrefKey)) {
        std::string stored = Prefs::GetString(kPrefKey);
        if (t.terms.count(stored)) {
            Apply(stored);
            Log::Info("interface language: " + stored + " (remembered)");
            return stored;
        }
        const std::vector<std::string> codes = InterfaceCodes();
        keepRemembered = std::any_of(codes.begin(), codes.end(),
                                     [&](const std::string& code) { return LanguageOfCode(code) == stored; });
        Log::Warn(keepRemembered
                      ? "interface language: the tables have no " + stored +
                            "; another language for this run, the choice stays remembered"
                      : "interface language: the remembered choice is not a language of the tables; "
                        "choosing again");
    }
    std::string chosen = LanguageForLocales(DeviceLocale::PreferredLocales());
    Apply(chosen);
    // Only a choice made from complete tables is remembered: with the built-in English alone, every device
    // would be given English for good.
    if (!keepRemembered && tablesRead) Prefs::SetString(kPrefKey, chosen);
    Log::Info("interface language: " + chosen + " (from the device's languages" +
              (keepRemembered || !tablesRead ? ", this run only)" : ")"));
    return chosen;
}

bool Localization::LoadTables(const std::string& assetPath) {
    std::future<ReadTables>& pending = PendingRead();
    if (pending.valid()) {
        ReadTables got;
        try {
            got = pending.get();
        } catch (const std::exception&) {  // out of memory on that thread: read it here
            got.path.clear();
        }
        if (got.path == assetPath) return Install(std::move(got));
    }
    return Install(ReadAndParse(assetPath));
}

bool Localization::LoadTablesFromText(std::string_view csv, const std::string& source) {
    ReadTables got;
    got.path = source;
    got.read = true;
    if (!TermTable::Parse(csv, got.table, got.error)) got.table = TermTable{};
    return Install(std::move(got));
}

std::optional<std::string> Localization::GetTerm(const std::string& term) {
    Tables& t = State();
    auto lang = t.terms.find(t.current);
    if (lang == t.terms.end()) return std::nullopt;
    auto it = lang->second.find(term);
    if (it == lang->second.end()) return std::nullopt;
    return it->second;
}

const std::string& Localization::CurrentLanguage() {
    return State().current;
}

bool Localization::SetCurrentLanguage(const std::string& name) {
    if (!UseLanguageForRun(name)) return false;
    Prefs::SetString(kPrefKey, name);
    return true;
}

bool Localization::UseLanguageForRun(const std::string& name) {
    if (!State().terms.count(name)) return false;
    Apply(name);
    return true;
}

std::vector<std::string> Localization::Languages() {
    return State().order;
}

void Localization::SetTerm(const std::string& language, const std::string& term, const std::string& text) {
    Tables& t = State();
    if (!t.terms.count(language)) t.order.push_back(language);
    t.terms[language][term] = text;
}

void Localization::Reset() {
    PendingRead() = {};  // a read still under way is waited for and dropped
    State() = BuiltIn();
    Text::defaultFont = OriginalDefaultFont();
}

std::string Localization::LanguageForLocales(const std::vector<std::string>& locales) {
    const Tables& t = State();
    for (const std::string& locale : locales) {
        std::string code = DeviceLocale::LanguageCodeOf(locale);
        if (code.empty()) continue;
        for (const std::string& language : t.order)
            if (LocaleOf(language) == code) return language;
    }
    return "English";
}

std::optional<std::string> Localization::LanguageOfCode(std::string_view code) {
    for (const auto& [c, name] : InterfaceLanguages())
        if (c == code) return name;
    return std::nullopt;
}

std::vector<std::string> Localization::InterfaceCodes() {
    std::vector<std::string> codes;
    for (const auto& entry : InterfaceLanguages()) codes.push_back(entry.first);
    return codes;
}

std::string Localization::LocaleOf(const std::string& language) {
    static const std::map<std::string, std::string> ids = {
        {"English", "en"}, {"Vietnamese", "vi"}, {"Portuguese", "pt"}, {"Spain", "es"},
        {"Spanish", "es"}, {"French", "fr"},     {"German", "de"},     {"Italian", "it"},
        {"Korean", "ko"},  {"Turkish", "tr"},    {"Russian", "ru"},    {"Japanese", "ja"},
        {"Chinese", "zh"}, {"Arabic", "ar"},     {"Indonesian", "id"}};
    auto it = ids.find(language);
    return it == ids.end() ? "en" : it->second;
}

std::string Localization::FontFor(const std::string& language) {
    // Arabic is shaped right to left in the Arabic script by whichever face opens the file.
    static const bool arabicWriting = (Font::SetWritingOf(kArabicFont, "Arab", true), true);
    (void)arabicWriting;
    const std::string locale = LocaleOf(language);
    if (locale == "ko") return kCjkFont;
    if (locale == "ja") return kJapaneseFont;
    if (locale == "zh") return kChineseFont;
    if (locale == "ar") return kArabicFont;
    return kLatinFont;
}

bool Localization::IsLanguageFont(const std::string& assetPath) {
    for (const char* font : {kLatinFont, kCjkFont, kJapaneseFont, kChineseFont, kArabicFont})
        if (assetPath == font) return true;
    return false;
}

int Localization::AddListener(Listener listener) {
    Listeners& l = ListenerState();
    int id = l.nextId++;
    l.byId[id] = std::move(listener);
    return id;
}

void Localization::RemoveListener(int id) {
    ListenerState().byId.erase(id);
}

std::string Localization::ToUpper(std::string_view utf8) {
    return TextCase::ToUpper(utf8, LocaleOf(State().current));
}

std::string Localization::ToUpper(std::string_view utf8, const std::string& localeId) {
    return TextCase::ToUpper(utf8, localeId);
}

}  // namespace Platform
