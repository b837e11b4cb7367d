/*
 * Checks an address against a fixed set of rules and hands it on only when it passes. Open runs
 * IsAllowed first, then calls the installed opener, or DefaultOpener when none is set, so a
 * replacement opener also receives only allowed addresses. Refusals go to the log through ForLog,
 * which shortens the text and masks unprintable bytes.
 */
#include "platform/device/ExternalUrl.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/Log.h"

namespace Platform {
namespace {

ExternalUrl::Opener& InstalledOpener() {
    static ExternalUrl::Opener opener;
    return opener;
}

bool DefaultOpener(const std::string& url) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display the call still reports success, so callers behave in a headless run as if
    // the address had been opened.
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

// Plain ASCII lowering, independent of the C locale, so the scheme comparison gives the same
// answer everywhere.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// RFC 3986 characters (unreserved, reserved and '%'): printable ASCII without space, '"', '<', '>', '\',
// '^', '`', '{', '|', '}'.
bool IsUrlChar(unsigned char c) {
    // Runs before strchr, which would otherwise find a zero byte at the terminator of its list.
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

// Lets each check report its reason and return false in one statement; `why` may be null.
bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool ExternalUrl::IsAllowed(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "empty address");
    if (url.size() > kMaxLength) return Refuse(why, "address longer than 2048 bytes");
    // The bytes are read as unsigned, so those from 0x80 up compare as large values and not as
    // negative ones. The specific tests come before IsUrlChar to give a more exact reason.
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
    // A market address has no host to examine, so it is accepted here before the http rules.
    if (scheme == "market") {
        if (rest.empty()) return Refuse(why, "market address without a target");
        return true;
    }
    if (scheme != "http" && scheme != "https")
        return Refuse(why, "scheme not allowed (only http, https, market)");
    if (rest.size() < 2 || rest.substr(0, 2) != "//") return Refuse(why, "http(s) address without '//'");
    std::string_view authority = rest.substr(2);
    // The authority ends at the first '/', '?' or '#', or at the end of the address. An '@' later
    // in the path or query is therefore no reason to refuse.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return Refuse(why, "user name before the host");
    std::string_view host = authority;
    // An IPv6 host contains colons, so it is cut at its closing bracket: "[::1]:8080" gives
    // "[::1]". Position 1 for the bracket means an empty "[]".
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return Refuse(why, "malformed IPv6 host");
        host = host.substr(0, close + 1);
    } else {
        // Drops the port: "example.com:80" leaves "example.com", while ":80" leaves nothing and is
        // refused below.
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return Refuse(why, "no host");
    return true;
}

bool ExternalUrl::Open(std::string_view url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        Log::Warn("OpenURL refused (" + why + "): " + ForLog(url));
        return false;
    }
    const Opener& opener = InstalledOpener();
    const std::string text(url);
    return opener ? opener(text) : DefaultOpener(text);
}

void ExternalUrl::SetOpener(Opener opener) {
    InstalledOpener() = std::move(opener);
}

std::string ExternalUrl::ForLog(std::string_view url) {
    constexpr size_t kShown = 80;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kShown; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        out += (c < 0x20 || c >= 0x7f) ? '?' : static_cast<char>(c);
    }
    // The note comes on top of the 80 characters: a 100-byte address ends in "... (100 bytes)".
    if (url.size() > kShown) out += "... (" + std::to_string(url.size()) + " bytes)";
    return out;
}

}  // namespace Platform
