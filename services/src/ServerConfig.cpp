/*
 * Loads the server's settings and checks keys against stored digests. Load lays a JSON file over
 * the values the object already holds, so absent settings keep theirs. KeyMatches hashes the key
 * it is given with Sha256Hex and compares the result with the configured list.
 */
#include "ServerConfig.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Services {

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7", and 32 bytes give 64 characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool KeyMatches(const std::string& key, const std::vector<std::string>& digests) {
    // A missing header or parameter arrives as an empty key and ends here.
    if (key.empty()) return false;
    const std::string d = Sha256Hex(key);
    bool match = false;
    // There is no early exit, so the time does not show which digest matched. Configured digests
    // must be in lower case, as Sha256Hex writes them.
    for (const std::string& want : digests)
        if (want.size() == d.size() && CRYPTO_memcmp(want.data(), d.data(), d.size()) == 0) match = true;
    return match;
}

bool ServerConfig::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the settings file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        error = "the settings file " + path + " is not a JSON object";
        return false;
    }
    // A value of the wrong type throws. Fields read before it are already overwritten, so after a
    // false the object is only partly loaded.
    try {
        host = j.value("host", host);
        port = j.value("port", port);
        dataDir = j.value("dataDir", dataDir);
        configDir = j.value("configDir", configDir);
        store = j.value("store", store);
        certFile = j.value("certFile", certFile);
        keyFile = j.value("keyFile", keyFile);
        plain = j.value("plain", plain);
        publicUrl = j.value("publicUrl", publicUrl);
        apiKeySha256 = j.value("apiKeySha256", apiKeySha256);
        accessKeySha256 = j.value("accessKeySha256", accessKeySha256);
        maxBodyBytes = j.value("maxBodyBytes", maxBodyBytes);
        ratePerSecond = j.value("ratePerSecond", ratePerSecond);
        rateBurst = j.value("rateBurst", rateBurst);
        threads = j.value("threads", threads);
    } catch (const std::exception&) {
        error = "the settings file " + path + " has a value of the wrong type";
        return false;
    }
    return true;
}

}  // namespace Services
