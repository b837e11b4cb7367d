#pragma once
// Opens an outside address (store page, web page) in the system's handler, for allowed schemes only.

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class ExternalUrl {
  public:
    ExternalUrl() = delete;

    static constexpr std::size_t kMaxLength = 2048;

    // Allowed: "http://host...", "https://host..." and "market:..." (scheme in any case), at most kMaxLength
    // bytes of printable ASCII URL characters. Refused: other schemes (file:, javascript:, intent:, data:,
    // ...), control characters, spaces, NUL, backslashes, non-ASCII bytes, user names before the host.
    // False with the reason in `why` when refused.
    static bool IsAllowed(std::string_view url, std::string* why = nullptr);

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
