/*
 * Builds outside addresses as text from settings and the application id; opening them is left to
 * the caller. Each builder reads its parts through Required or Host, which log a bad setting and
 * give "", and then joins them only if none is empty. Hosts, schemes and path prefixes are checked
 * against a narrow character set, while identiers may hold any byte because PercentEncode escapes
 * them.
 */
#include "services/ServiceAddresses.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/DeviceInfo.h"

namespace Assets::Larkspan::Script {
namespace {

bool Alnum(char c) {
    // The cast matters: a negative char passed to std::isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A setting that must be present; "" with one line naming it when it is not.
std::string Required(const char* key, std::string value) {
    if (value.empty())
        Platform::Log::Warn(std::string("setting '") + key + "' is missing; address not opened");
    return value;
}

// A missing host is logged by Required and a malformed one here, so either case leaves a single
// line and an empty result.
std::string Host(const char* key) {
    std::string host = Required(key, Platform::Settings::GetString(key, ""));
    if (host.empty()) return host;
    if (!ServiceAddresses::IsHost(host)) {
        Platform::Log::Warn(std::string("setting '") + key + "' is not a host name; address not opened");
        return "";
    }
    return host;
}

// "scheme:" or "scheme://": a letter, then letters, digits, '+', '-' or '.'.
bool IsSchemePart(const std::string& s) {
    // The first colon ends the scheme name, and one at position 0 would leave that name empty.
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!Alnum(s[i]) && s[i] != '+' && s[i] != '-' && s[i] != '.') return false;
    const std::string rest = s.substr(colon + 1);
    return rest.empty() || rest == "//";
}

// A path prefix of letters, digits and "/-._".
bool IsPathPart(const std::string& s) {
    for (char c : s)
        if (!Alnum(c) && c != '/' && c != '-' && c != '.' && c != '_') return false;
    return true;
}

}  // namespace

std::string ServiceAddresses::PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps the shift below within 0 to 15, so it is a valid index into
    // hex. '/' is 0x2F and becomes "%2F"; a UTF-8 letter of two bytes becomes two escapes.
    for (unsigned char c : text) {
        if (Alnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool ServiceAddresses::IsHost(const std::string& host) {
    const size_t colon = host.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the name.
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') return false;
    for (char c : name)
        if (!Alnum(c) && c != '.' && c != '-') return false;
    if (colon == std::string::npos) return true;
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    // A second colon lands in the port and fails here, so "a:1:2" is refused.
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string ServiceAddresses::StorePage() {
    const std::string host = Host("storeHost");
    const std::string id = Required("applicationId", Platform::DeviceInfo::ApplicationId());
    // Tested only after both lookups, so one call logs both settings when both are missing.
    if (host.empty() || id.empty()) return "";
    return "https://" + host + "/store/apps/details?id=" + PercentEncode(id);
}

std::string ServiceAddresses::DeveloperPage() {
    const std::string host = Host("storeHost");
    const std::string id = Required("developerId", Platform::Settings::GetString("developerId", ""));
    if (host.empty() || id.empty()) return "";
    return "https://" + host + "/store/apps/dev?id=" + PercentEncode(id);
}

std::string ServiceAddresses::GroupAppLink() {
    const std::string scheme =
        Required("socialAppScheme", Platform::Settings::GetString("socialAppScheme", ""));
    // The prefix is optional: it skips Required, and an empty one passes IsPathPart.
    const std::string prefix = Platform::Settings::GetString("socialGroupPrefix", "");
    const std::string id = Required("socialGroupId", Platform::Settings::GetString("socialGroupId", ""));
    if (scheme.empty() || id.empty()) return "";
    if (!IsSchemePart(scheme) || !IsPathPart(prefix)) {
        Platform::Log::Warn(
            "settings 'socialAppScheme' or 'socialGroupPrefix' are malformed; address not opened");
        return "";
    }
    return scheme + prefix + PercentEncode(id);
}

std::string ServiceAddresses::GroupWebPage() {
    const std::string host = Host("socialHost");
    const std::string id = Required("socialGroupId", Platform::Settings::GetString("socialGroupId", ""));
    if (host.empty() || id.empty()) return "";
    return "https://" + host + "/groups/" + PercentEncode(id) + "/";
}

}  // namespace Assets::Larkspan::Script
