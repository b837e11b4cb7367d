#pragma once
// One HTTP request as the game describes it; the client applies the network rules (time-outs, schemes, cap).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct HttpRequest {
    std::string method = "GET";  // GET, HEAD, POST, PUT, PATCH or DELETE; anything else is refused
    std::string url;             // http:// or https:// only, also after redirects
    // Request headers in order. Values may hold keys: they are never logged, and they are dropped when a
    // redirect leaves the first scheme, host and port. A name or value with CR, LF or NUL is refused.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;             // bytes sent with POST, PUT, PATCH (and DELETE when not empty)
    bool chunked = false;         // send the body with chunked transfer encoding instead of a length
    int connectTimeoutMs = 2000;  // per connection attempt; at most totalTimeoutMs
    int totalTimeoutMs = 5000;    // the whole request, redirects included; 1 to 60000
    int maxRedirects = 3;         // followed redirects, 0 to 3
    // Cap on the decoded body (after gzip/brotli); a longer answer fails with TooLarge.
    std::size_t maxResponseBytes = 2 * 1024 * 1024;
    std::string caFile;  // PEM file of trusted certificate authorities instead of the system store (tests)
};

}  // namespace Platform
