/*
 * Turns the more-games XML text into entries and judges icon addresses and image bytes. Parse
 * walks the app elements and hands each non-empty icon address to CheckIconAddress, which compares
 * hosts isolated by AddressHost and WithoutPort. A refused address costs the entry its icon, not
 * its place in the list. No state is kept between calls.
 */
#include "promo/MoreGamesFeed.h"

#include <algorithm>
#include <cstdint>

#include "platform/data/XmlReader.h"
#include "platform/device/ExternalUrl.h"

namespace Assets::Larkspan::Script {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A bracketed IPv6 literal has colons of its own, so it is cut after the closing bracket:
// [::1]:8080 gives [::1].
std::string WithoutPort(const std::string& host) {
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        return close == std::string::npos ? host : host.substr(0, close + 1);
    }
    return host.substr(0, host.find(':'));
}

// Each byte passes through unsigned char first, or a negative char would fill the higher bits with
// ones. Bytes 00 00 02 00 give 512. The caller guarantees that at + 3 is in range.
std::uint32_t BigEndian32(std::string_view b, size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

std::string AddressHost(const std::string& url) {
    const std::string lower = Lower(url.substr(0, 8));
    size_t start;
    if (lower.starts_with("https://"))
        start = 8;
    else if (lower.starts_with("http://"))
        start = 7;
    else
        return "";
    const size_t end = url.find_first_of("/?#", start);
    return Lower(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

bool CheckIconAddress(const std::string& url, const std::string& feedAddress,
                      const std::vector<std::string>& iconHosts, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.size() > 2048) return refuse("address too long");
    // Some URL parsers read a backslash as a slash and would end the host at another place than
    // AddressHost does.
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f || c == '\\')
            return refuse("address has a space, control or non-ASCII byte");
    const std::string host = AddressHost(url);
    if (host.empty()) return refuse("not an http or https address");
    if (host.find('@') != std::string::npos) return refuse("address names a user");
    const std::string hostOnly = WithoutPort(host);
    if (hostOnly.empty()) return refuse("address has no host");
    const std::string feedHost = AddressHost(feedAddress);
    // Compared with its port, and ahead of the private-range test, so that a feed on a local
    // machine can serve its own icons.
    if (!feedHost.empty() && host == feedHost) return true;
    if (hostOnly == "localhost" || hostOnly.ends_with(".localhost") ||
        Platform::ExternalUrl::IsNonPublicAddress(hostOnly))
        return refuse("private or loopback address");
    // An entry without a port accepts the host on any port; with one, only that port: icons:8080
    // does not admit icons:9000.
    for (const std::string& allowed : iconHosts)
        if (Lower(allowed) == hostOnly || Lower(allowed) == host) return true;
    return refuse("host not on the icon allow-list");
}

bool IsSmallPng(std::string_view bytes, int maxSide) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk, so the reads below, up to byte
    // 23, stay in range. The pixel data is not examined.
    if (bytes.size() < 33 || bytes.substr(0, 8) != std::string_view(kSignature, 8)) return false;
    if (bytes.substr(12, 4) != "IHDR") return false;
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    return w > 0 && h > 0 && w <= static_cast<std::uint32_t>(maxSide) &&
           h <= static_cast<std::uint32_t>(maxSide);
}

MoreGamesFeed MoreGamesFeed::Parse(std::string_view text, const std::string& idGame,
                                   const std::string& feedAddress,
                                   const std::vector<std::string>& iconHosts) {
    MoreGamesFeed feed;
    if (text.empty() || text == "Page not found") {
        feed.result = Result::NotLoaded;
        return feed;
    }
    Platform::XmlNode root;
    Platform::XmlLimits limits;
    limits.maxBytes = 1 << 20;
    if (!Platform::XmlReader::Parse(text, root, feed.error, limits)) {
        feed.result = Result::NotAFeed;
        return feed;
    }
    // "/moregames/app": the document element must be moregames.
    if (root.name != "moregames") {
        feed.result = Result::NotAFeed;
        feed.error = "the document element is <" + root.name.substr(0, 40) + ">, not <moregames>";
        return feed;
    }
    feed.result = Result::Loaded;
    for (const Platform::XmlNode& app : root.children) {
        if (app.name != "app") continue;
        const Platform::XmlNode* link = app.Child("link");
        const Platform::XmlNode* icon = app.Child("icon");
        const Platform::XmlNode* name = app.Child("name");
        if (!link || !icon || !name) {
            feed.result = Result::StoppedAt;
            break;
        }
        MoreGamesEntry entry{link->InnerText(), icon->InnerText(), name->InnerText()};
        // An empty identifier would be found in every link and empty the list, hence the first
        // test. Own entries go before the limit is checked, so they use none of its places.
        if (!idGame.empty() && entry.link.find(idGame) != std::string::npos) {
            ++feed.skippedOwn;
            continue;
        }
        // The loop goes on past the limit: 103 other games leave 100 kept and 3 dropped, and a
        // later incomplete app element still gives StoppedAt.
        if (feed.entries.size() >= kMaxGames) {
            ++feed.dropped;
            continue;
        }
        if (!entry.icon.empty() && !CheckIconAddress(entry.icon, feedAddress, iconHosts)) {
            entry.icon.clear();
            ++feed.iconsRefused;
        }
        feed.entries.push_back(std::move(entry));
    }
    return feed;
}

}  // namespace Assets::Larkspan::Script
