#pragma once
// The keys a LocalizedText can show; a language file holds one entry per key name.

#include <string>

namespace Assets::Larkspan::Script {

enum class Key : int {
    TapToStart = 0,
    TapThePinToUnlock = 1,
    cheerUp = 2,
    congrat = 3,
    perfect = 4,
    harder = 5,
    goOn = 6,
    giveUp = 7,
    level = 8,
    notice = 9,
    comingSoon = 10,
    setting = 11,
    music = 12,
    sound = 13,
    vibrate = 14,
    language = 15,
    checkInternet = 16,
    rateUs = 17,
    moreGame = 18,
    goodReview = 19,
    thank = 20,
    ok = 21,
    selectLevel = 22,
    fail = 24,
};

// Every value, in number order.
inline constexpr Key kAllKeys[] = {
    Key::TapToStart,    Key::TapThePinToUnlock,
    Key::cheerUp,       Key::congrat,
    Key::perfect,       Key::harder,
    Key::goOn,          Key::giveUp,
    Key::level,         Key::notice,
    Key::comingSoon,    Key::setting,
    Key::music,         Key::sound,
    Key::vibrate,       Key::language,
    Key::checkInternet, Key::rateUs,
    Key::moreGame,      Key::goodReview,
    Key::thank,         Key::ok,
    Key::selectLevel,   Key::fail,
};

// The key's name ("TapToStart"); the number itself for a value outside the enumeration ("23").
std::string NameOf(Key key);

}  // namespace Assets::Larkspan::Script
