// The more-games feed reader and its address checks: any text gives lists of checked entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "promo/MoreGamesFeed.h"

using namespace Assets::Larkspan::Script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string feedAddress = "https://promo.test:8443/more_game/files/android.xml";
    MoreGamesFeed feed = MoreGamesFeed::Parse(text, "org.longarm.game", feedAddress, {"cdn.example.com"});
    if (feed.entries.size() > MoreGamesFeed::kMaxGames) __builtin_trap();
    for (const MoreGamesEntry& e : feed.entries) {
        // Every icon kept passed the checks; the game itself is never listed.
        if (!e.icon.empty() && !CheckIconAddress(e.icon, feedAddress, {"cdn.example.com"})) __builtin_trap();
        if (e.link.find("org.longarm.game") != std::string::npos) __builtin_trap();
    }
    IsSmallPng(text, 512);
    return 0;
}
