#pragma once
// The outside addresses the facade opens, built from the settings: the game's store page, the maker's
// developer page and the community group (the social network's app link and web page).

#include <string>

namespace Assets::Larkspan::Script {

class ServiceAddresses {
  public:
    ServiceAddresses() = delete;

    // Each returns "" (and writes one log line naming the setting) when a setting it needs is missing or
    // unusable. Hosts are names or addresses with an optional port; identifiers are percent-encoded.
    // https://<storeHost>/store/apps/details?id=<applicationId>
    static std::string StorePage();
    // https://<storeHost>/store/apps/dev?id=<developerId>
    static std::string DeveloperPage();
    // <socialAppScheme><socialGroupPrefix><socialGroupId>, e.g. "socialapp://" + "group/" + "12345"
    static std::string GroupAppLink();
    // https://<socialHost>/groups/<socialGroupId>/
    static std::string GroupWebPage();

    // Unreserved characters (letters, digits, "-._~") as they are, every other byte as %XX.
    static std::string PercentEncode(const std::string& text);
    // 1 to 253 letters, digits, '.' and '-', then optionally ':' and 1 to 5 digits.
    static bool IsHost(const std::string& host);
};

}  // namespace Assets::Larkspan::Script
