#pragma once
// Opens an outside address (store page, web page) in the system's handler, for allowed schemes only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ExternalUrl {
  public:
    ExternalUrl() = delete;

    static constexpr std::size_t kMaxLength = 2048;

    // Allowed: "http://host...", "https://host..." and "market:..." (scheme in any case), at most kMaxLength
    // bytes of printable ASCII URL characters, an http(s) host on the allow-list (AllowedHosts). Refused:
    // other schemes (file:, javascript:, intent:, data:, ...), control characters, spaces, NUL,
    // backslashes, non-ASCII bytes, user names before the host, percent signs in the host, and literal
    // loopback, private, link-local or otherwise non-public addresses (listed or not, in any IPv4 or IPv6
    // spelling). False with the reason in `why` when refused.
    static bool IsAllowed(std::string_view url, std::string* why = nullptr);

    // The hosts an http(s) address may name, lower-case, without ports: the setting "openUrlHosts" (a
    // list; "*.example.com" also allows every name under example.com), else the hosts of the settings
    // "storeHost", "studioHost" and "socialHost" (the store and the studio's own pages).
    static std::vector<std::string> AllowedHosts();

    // True when `host` (a name, a dotted IPv4 address in any spelling browsers accept, or a bracketed IPv6
    // address) is a literal address that is not public: loopback, private, link-local, shared, multicast,
    // reserved or unspecified, also as an IPv4 address inside IPv6.
    static bool IsNonPublicAddress(std::string_view host);

    // Opens an allowed address and returns whether the opener accepted it. A refused address writes one log
    // line (reason and a cleaned, shortened copy) and opens nothing.
    static bool Open(std::string_view url);

    // The opener: by default SDL_OpenURL when a real video driver runs; with none (headless, dummy or
    // offscreen driver) it only logs. Tests install a recorder; nullptr restores the default.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);

    // A copy of `url` safe for a log line: at most 80 characters, unprintable bytes as '?'.
    static std::string ForLog(std::string_view url);
};

}  // namespace Platform
