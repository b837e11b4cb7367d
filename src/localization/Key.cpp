/*
 * Translates a key to the name under which language files store its text. The lookup scans a small
 * constant table and falls back to the decimal number.
 */
#include "localization/Key.h"

#include <utility>

namespace Assets::Larkspan::Script {

namespace {

// LocalizationManager looks texts up by these strings, so each must match the element name in the
// language files exactly, case included.
constexpr std::pair<Key, const char*> kNames[] = {
    {Key::TapToStart, "TapToStart"},
    {Key::TapThePinToUnlock, "TapThePinToUnlock"},
    {Key::cheerUp, "cheerUp"},
    {Key::congrat, "congrat"},
    {Key::perfect, "perfect"},
    {Key::harder, "harder"},
    {Key::goOn, "goOn"},
    {Key::giveUp, "giveUp"},
    {Key::level, "level"},
    {Key::notice, "notice"},
    {Key::comingSoon, "comingSoon"},
    {Key::setting, "setting"},
    {Key::music, "music"},
    {Key::sound, "sound"},
    {Key::vibrate, "vibrate"},
    {Key::language, "language"},
    {Key::checkInternet, "checkInternet"},
    {Key::rateUs, "rateUs"},
    {Key::moreGame, "moreGame"},
    {Key::goodReview, "goodReview"},
    {Key::thank, "thank"},
    {Key::ok, "ok"},
    {Key::selectLevel, "selectLevel"},
    {Key::fail, "fail"},
};

}  // namespace

std::string NameOf(Key key) {
    for (const auto& [value, name] : kNames)
        if (value == key) return name;
    // 23 has no row and gives "23"; an XML element name cannot start with a digit, so no file
    // entry can match it.
    return std::to_string(static_cast<int>(key));
}

}  // namespace Assets::Larkspan::Script
