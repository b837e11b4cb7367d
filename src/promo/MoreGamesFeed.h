#pragma once
// Reads the more-games XML feed and checks the addresses it gives (outside input) before the game uses them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Larkspan::Script {

struct MoreGamesEntry {
    std::string link, icon, name;
};

struct MoreGamesFeed {
    // At most this many games are kept from one feed.
    static constexpr std::size_t kMaxGames = 100;

    enum class Result {
        Loaded,     // every app element read (possibly none kept)
        NotLoaded,  // empty text or "Page not found": "don't load!"
        NotAFeed,   // not XML, or no /moregames/app node list: " something else!"
        StoppedAt,  // an app element lacked link, icon or name: the entries before it are kept
    };
    Result result = Result::NotLoaded;
    std::vector<MoreGamesEntry> entries;  // in feed order, without the running app's own entry
    std::size_t skippedOwn = 0;           // entries of the running app itself
    std::size_t dropped = 0;              // entries past kMaxGames
    std::size_t iconsRefused = 0;         // icon addresses that failed CheckIconAddress (kept as "")
    std::string error;                    // why the text is not a feed

    // `idGame` is the running app's identifier; `feedAddress` the address the feed came from (its host may
    // serve icons). Safe for any input: bounded in size, depth and element count, never throws.
    static MoreGamesFeed Parse(std::string_view text, const std::string& idGame,
                               const std::string& feedAddress, const std::vector<std::string>& iconHosts);
};

// An icon address the game may download: http or https, no user name, a host that is the feed's own host or
// one of `iconHosts`; an address literal in a private, loopback or link-local range only when it is the
// feed's own host. False with the reason in `why`.
bool CheckIconAddress(const std::string& url, const std::string& feedAddress,
                      const std::vector<std::string>& iconHosts, std::string* why = nullptr);
// The "host[:port]" part of an http(s) address, lower-cased; "" when it has none.
std::string AddressHost(const std::string& url);
// A PNG whose header says at most `maxSide` pixels each way.
bool IsSmallPng(std::string_view bytes, int maxSide);

}  // namespace Assets::Larkspan::Script
