/*
 * Decides whether an address may be handed to the system, and opens it if so. Open passes the text
 * to IsAllowed, which checks length and characters, then the scheme, then the host, and stops at
 * the first failure with a reason. An accepted address goes to the installed opener or, when none
 * is set, to SDL. Host names from the address and from the settings both go through LowerHost, so
 * they compare as plain strings. Numeric hosts are turned into address bits first, so different
 * spellings of one address meet the same range test.
 */
#include "platform/device/ExternalUrl.h"

#include <SDL.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace Platform {
namespace {

// A function-local static is built at first use, so SetOpener works even from another file's
// static initialisation.
ExternalUrl::Opener& InstalledOpener() {
    static ExternalUrl::Opener opener;
    return opener;
}

// Without a video driver, or with SDL's "dummy" or "offscreen" one, the address is logged and the
// call still reports success, so headless runs behave as if it had opened.
bool DefaultOpener(const std::string& url) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        Log::Info("OpenURL: no display; not opening " + ExternalUrl::ForLog(url));
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn(std::string("OpenURL: the system could not open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Changes ASCII letters only and ignores the locale, so the same host compares alike on every
// device.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// RFC 3986 characters (unreserved, reserved and '%'): printable ASCII without space, '"', '<', '>', '\',
// '^', '`', '{', '|', '}'.
bool IsUrlChar(unsigned char c) {
    // Also keeps 0 away from strchr below, which would match it against the string's terminator.
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

std::string LowerHost(std::string_view host) {
    std::string out;
    for (char c : host) out += Lower(c);
    if (!out.empty() && out.back() == '.') out.pop_back();  // "host." is the same host
    return out;
}

// One part of a numeric IPv4 host as browsers read it: decimal, 0x-hex or 0-octal.
std::optional<uint64_t> Ipv4Part(std::string_view part) {
    // A lone "0" stays decimal. "010" is read as octal 8, "08" fails because 8 is no octal digit,
    // and "0x" alone counts as 0. Hex digits are matched in lower case only, so callers pass a
    // host that went through LowerHost.
    int base = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        base = 16;
        part.remove_prefix(2);
        if (part.empty()) return 0;
    } else if (part.size() >= 2 && part[0] == '0') {
        base = 8;
        part.remove_prefix(1);
    }
    if (part.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : part) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
        if (digit >= base) return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Tested after each digit, so `value` stays within 32 bits before the next multiplication
        // and the 64-bit arithmetic cannot wrap, however long the part is.
        if (value > 0xffffffffull) return std::nullopt;
    }
    return value;
}

// Looks at the last dot-separated part alone: "a.b.7" and "a.0x1f" count as numeric, "7.a" does
// not. A host that passes here must then parse as IPv4 or be refused.
bool EndsInANumber(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    const std::string_view last =
        host.substr(host.rfind('.') == std::string_view::npos ? 0 : host.rfind('.') + 1);
    if (last.empty()) return false;
    if (std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    return last.size() >= 2 && last[0] == '0' && last[1] == 'x' &&
           std::all_of(last.begin() + 2, last.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The address of a host that ends in a number, as browsers read "10.1", "0x7f.1", "2130706433" and so on.
std::optional<uint32_t> ParseIpv4(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    std::vector<uint64_t> parts;
    for (size_t start = 0;;) {
        const size_t dot = host.find('.', start);
        auto part = Ipv4Part(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!part) return std::nullopt;
        parts.push_back(*part);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Must precede the shifts below: a fifth part would make the shift count 8 * (3 - i) wrap
    // around.
    if (parts.size() > 4) return std::nullopt;
    uint64_t address = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] > 255) return std::nullopt;
        address |= parts[i] << (8 * (3 - i));
    }
    // The last part fills all the bytes the earlier ones leave. "10.1" has two parts, so the last
    // may reach 2^24 - 1 and the result is 0x0a000001; a single part may use all 32 bits.
    const uint64_t lastMax = (1ull << (8 * (5 - parts.size()))) - 1;
    if (parts.back() > lastMax) return std::nullopt;
    return static_cast<uint32_t>(address | parts.back());
}

// An address is in a range when its top `bits` bits equal those of `base`. For {0xac100000, 12}
// both are shifted right by 20, so 0xac1fffff gives 0xac1 and matches, while 0xac200000 gives
// 0xac2 and does not. `bits` must be at least 1, since shifting a 32-bit value by 32 is undefined.
bool NonPublicIpv4(uint32_t a) {
    struct Range {
        uint32_t base;
        int bits;
    };
    static constexpr Range kRanges[] = {
        {0x00000000, 8},  {0x0a000000, 8},  {0x64400000, 10}, {0x7f000000, 8},  {0xa9fe0000, 16},
        {0xac100000, 12}, {0xc0000000, 24}, {0xc0000200, 24}, {0xc0a80000, 16}, {0xc6120000, 15},
        {0xc6336400, 24}, {0xcb007100, 24}, {0xe0000000, 4},  {0xf0000000, 4},
    };
    for (const Range& r : kRanges)
        if ((a >> (32 - r.bits)) == (r.base >> (32 - r.bits))) return true;
    return false;
}

// Reads four bytes in network order, highest first; the casts keep the shift by 24 out of the sign
// bit of int.
uint32_t Ipv4At(const unsigned char* b) {
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// `b` must point at 16 bytes in network order. Forms that carry an IPv4 address are judged by that
// address, so wrapping a private one in IPv6 does not change the answer.
bool NonPublicIpv6(const unsigned char* b) {
    static constexpr unsigned char kZero[12] = {};
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    static constexpr unsigned char kNat64[12] = {0, 0x64, 0xff, 0x9b};
    if (std::memcmp(b, kZero, 12) == 0 || std::memcmp(b, kMapped, 12) == 0 || std::memcmp(b, kNat64, 12) == 0)
        return NonPublicIpv4(Ipv4At(b + 12));  // ::, ::1 and the IPv4 address inside
    if (b[0] == 0x20 && b[1] == 0x02) return NonPublicIpv4(Ipv4At(b + 2));          // 6to4
    if (b[0] == 0xfe && (b[1] & 0x80) == 0x80) return true;                         // link-local, site-local
    if ((b[0] & 0xfe) == 0xfc || b[0] == 0xff) return true;                         // unique local, multicast
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0d && b[3] == 0xb8) return true;  // documentation
    return b[0] == 0x01 && b[1] == 0x00 && std::memcmp(b + 2, kZero, 6) == 0;       // discard
}

bool HostListed(const std::string& host) {
    for (const std::string& entry : ExternalUrl::AllowedHosts()) {
        if (entry.size() > 2 && entry.compare(0, 2, "*.") == 0) {
            // Dropping only the "*" keeps the dot in the suffix: "*.x.y" matches "a.x.y" but
            // neither "x.y" nor "ax.y".
            const std::string_view suffix = std::string_view(entry).substr(1);
            if (host.size() > suffix.size() &&
                host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        } else if (entry == host) {
            return true;
        }
    }
    return false;
}

// Lets each check set the reason and return false in one statement; `why` may be null.
bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

// The order matters: the characters are checked before the text is split, so the later steps see
// printable ASCII without spaces or backslashes. `why` is written only on refusal.
bool ExternalUrl::IsAllowed(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "empty address");
    if (url.size() > kMaxLength) return Refuse(why, "address longer than 2048 bytes");
    for (unsigned char c : url) {
        if (c == 0) return Refuse(why, "NUL byte in the address");
        if (c < 0x20 || c == 0x7f) return Refuse(why, "control character in the address");
        if (c == ' ') return Refuse(why, "space in the address");
        if (c >= 0x80) return Refuse(why, "non-ASCII byte in the address (percent-encode it)");
        if (!IsUrlChar(c)) return Refuse(why, "character not allowed in an address");
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(why, "no scheme");
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += Lower(c);
    std::string_view rest = url.substr(colon + 1);
    // A market address has no web host, so it skips the host checks and the allow-list.
    if (scheme == "market") {
        if (rest.empty()) return Refuse(why, "market address without a target");
        return true;
    }
    if (scheme != "http" && scheme != "https")
        return Refuse(why, "scheme not allowed (only http, https, market)");
    if (rest.size() < 2 || rest.substr(0, 2) != "//") return Refuse(why, "http(s) address without '//'");
    std::string_view authority = rest.substr(2);
    // The authority ends at the first '/', '?' or '#', or at the end of the text when there is
    // none.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Must come before the cut at ':' below: in "a:b@c" the host is "c", but the cut would yield
    // "a".
    if (authority.find('@') != std::string_view::npos) return Refuse(why, "user name before the host");
    std::string_view host = authority;
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return Refuse(why, "malformed IPv6 host");
        // The brackets stay on, because an IPv6 host contains colons itself and IsNonPublicAddress
        // recognises it by them.
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return Refuse(why, "no host");
    if (host.find('%') != std::string_view::npos) return Refuse(why, "percent sign in the host");
    const std::string name = LowerHost(host);
    if (name[0] != '[' && EndsInANumber(name) && !ParseIpv4(name))
        return Refuse(why, "malformed numeric host");
    // Runs before the allow-list, so listing a private address does not admit it.
    if (IsNonPublicAddress(name)) return Refuse(why, "loopback, private or link-local address");
    if (name == "localhost" || (name.size() > 10 && name.compare(name.size() - 10, 10, ".localhost") == 0))
        return Refuse(why, "loopback host name");
    if (!HostListed(name)) return Refuse(why, "host not on the allow-list (setting 'openUrlHosts')");
    return true;
}

// When "openUrlHosts" is set it replaces the three single-host settings entirely, so an empty list
// admits no web host. The settings are read on each call, so a change applies to the next address.
std::vector<std::string> ExternalUrl::AllowedHosts() {
    std::vector<std::string> raw;
    if (Settings::Has("openUrlHosts")) {
        raw = Settings::GetStringList("openUrlHosts");
    } else {
        for (const char* key : {"storeHost", "studioHost", "socialHost"})
            raw.push_back(Settings::GetString(key, ""));
    }
    std::vector<std::string> hosts;
    for (const std::string& entry : raw) {
        // Entries may carry a port, which is cut off here as it is in IsAllowed. Unset host
        // settings come back as "" and are dropped below.
        std::string_view host = entry;
        if (host.empty() || host[0] != '[')
            host = host.substr(0, host.find(':'));
        else
            host =
                host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
        if (!host.empty()) hosts.push_back(LowerHost(host));
    }
    return hosts;
}

// Errs towards true: a bracketed host that does not parse or that names a zone with '%', and a
// numeric host that is malformed, all count as non-public. An ordinary name gives false.
bool ExternalUrl::IsNonPublicAddress(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string inner(host.substr(1, host.size() - 2));
        unsigned char bytes[16];
        // The order of the tests matters: `bytes` is filled only when inet_pton returns 1, and
        // NonPublicIpv6 reads it only then.
        return inner.find('%') != std::string::npos || inet_pton(AF_INET6, inner.c_str(), bytes) != 1 ||
               NonPublicIpv6(bytes);
    }
    const std::string name = LowerHost(host);
    if (!EndsInANumber(name)) return false;
    const std::optional<uint32_t> v4 = ParseIpv4(name);
    return !v4 || NonPublicIpv4(*v4);
}

bool ExternalUrl::Open(std::string_view url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        Log::Warn("OpenURL refused (" + why + "): " + ForLog(url));
        return false;
    }
    const Opener& opener = InstalledOpener();
    // A string_view need not end in a NUL, which the C call behind DefaultOpener requires.
    const std::string text(url);
    return opener ? opener(text) : DefaultOpener(text);
}

// An empty opener restores the default, since Open tests it before the call.
void ExternalUrl::SetOpener(Opener opener) {
    InstalledOpener() = std::move(opener);
}

// Keeps a log entry on one line and short: bytes outside printable ASCII become '?', and a
// 200-byte address shows its first 80 bytes and then "... (200 bytes)". Open also uses it for
// refused addresses, which can hold any bytes.
std::string ExternalUrl::ForLog(std::string_view url) {
    constexpr size_t kShown = 80;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kShown; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        out += (c < 0x20 || c >= 0x7f) ? '?' : static_cast<char>(c);
    }
    if (url.size() > kShown) out += "... (" + std::to_string(url.size()) + " bytes)";
    return out;
}

}  // namespace Platform
