#include "platform/net/backend/HttpRules.h"

#include <algorithm>
#include <array>

namespace Platform::Net {
namespace {

char Lower(char c) {
    // Folds A to Z only and ignores the locale, so the result is the same on every machine; other
    // bytes pass unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// RFC 9110 token characters (header names).
bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range test covers both cases.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsHttpScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    return EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https");
}

bool HasCredentials(std::string_view url) {
    const size_t start = url.find("://");
    if (start == std::string_view::npos) return false;
    const std::string_view rest = url.substr(start + 3);
    // The authority ends at the first '/', '?' or '#' (curl also ends it at a backslash).
    return rest.substr(0, rest.find_first_of("/?#\\")).find('@') != std::string_view::npos;
}

HttpResponse::Failure CheckRequest(const HttpRequest& request, std::string& why) {
    using Failure = HttpResponse::Failure;
    if (request.url.empty()) {
        why = "empty address";
        return Failure::InvalidRequest;
    }
    for (unsigned char c : request.url)
        if (c <= 0x20 || c == 0x7f) {
            why = "control character or space in the address";
            return Failure::InvalidRequest;
        }
    if (!IsHttpScheme(request.url)) {
        why = "only http and https addresses are allowed";
        return Failure::BlockedScheme;
    }
    // "scheme://" and a host: curl would read "http:///x" as host "x" and "http:x" as a relative name.
    const size_t colon = request.url.find(':');
    if (request.url.compare(colon, 3, "://") != 0 || request.url.size() == colon + 3 ||
        request.url[colon + 3] == '/') {
        why = "address without a host";
        return Failure::InvalidRequest;
    }
    // curl would turn them into an Authorization header sent in clear over http; keys belong in headers.
    if (HasCredentials(request.url)) {
        why = "user name or password in the address refused";
        return Failure::InvalidRequest;
    }
    static constexpr std::array<std::string_view, 6> kMethods{"GET", "HEAD",  "POST",
                                                              "PUT", "PATCH", "DELETE"};
    if (std::find(kMethods.begin(), kMethods.end(), request.method) == kMethods.end()) {
        why = "unsupported method";
        return Failure::InvalidRequest;
    }
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(),
                                         [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); })) {
            why = "malformed header name";
            return Failure::InvalidRequest;
        }
        for (unsigned char c : value)
            if (c == '\r' || c == '\n' || c == '\0') {
                why = "line break or NUL in the value of header " + name;
                return Failure::InvalidRequest;
            }
    }
    return Failure::None;
}

}  // namespace Platform::Net
