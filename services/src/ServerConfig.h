#pragma once
// The services server's settings: a JSON file, then the command line over it. Keys are kept and compared
// as SHA-256 digests only; no key is ever written to the log.

#include <cstdint>
#include <string>
#include <vector>

namespace Services {

struct ServerConfig {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    int port = 8443;
    std::string dataDir;            // the database, the spool; nothing is written outside it
    std::string configDir;          // remote_config/<ENV>.json, remote_values.json, feed/android.xml, icons/
    std::string store;              // "" (SQLite) or clickhouse://HOST:PORT/DB
    std::string certFile, keyFile;  // TLS; both empty only with plain = true
    bool plain = false;             // HTTP without TLS (load tests that compare with a bare server)
    std::string publicUrl;          // the address clients use, for the feed's icon addresses
    std::vector<std::string> apiKeySha256;     // logging endpoint: ?apikey=
    std::vector<std::string> accessKeySha256;  // user and remote-configuration endpoints: access-key header
    std::size_t maxBodyBytes = 16 * 1024;
    double ratePerSecond = 50.0;  // per client address
    double rateBurst = 100.0;
    int threads = 64;

    // Reads `path` (keys as above, in camelCase). False with `error` on a file that is unreadable or wrong.
    bool Load(const std::string& path, std::string& error);
};

// Lower-case hex SHA-256 of `text`.
std::string Sha256Hex(const std::string& text);
// True when the digest of `key` is one of `digests` (compared in constant time).
bool KeyMatches(const std::string& key, const std::vector<std::string>& digests);

}  // namespace Services
