#pragma once
// Loopback HTTP and HTTPS servers that misbehave on purpose, for the network tests and the network bench.

#include <atomic>
#include <memory>
#include <string>

namespace LongarmTest {

// Routes (every method unless noted):
//   /ok               "hello"                        /status/500    500 "server error"
//   /echo             the request: "method X", one "Name: value" line per header, "body ..."
//   /hang             accepts, then answers nothing for 8 s
//   /trickle          one body byte every 200 ms, without end (chunked)
//   /big/length       10 MiB with a Content-Length     /big/chunked   10 MiB chunked
//   /big/close        10 MiB ended by closing the connection (no length, not chunked)
//   /bomb             gzip of 1 GiB of zeros, compressed while sent (Content-Encoding: gzip)
//   /noise            NoiseBytes() as application/octet-stream
//   /noise-gzip       NoiseBytes() labelled Content-Encoding: gzip
//   /redirect/N       302 to /redirect/N-1; /redirect/0 answers "landed"
//   /to?where=URL     302 to URL (any scheme)     /to307?where=URL   307 to URL (method and body kept)
//   /to303?where=URL  303 to URL
class LoopbackServer {
  public:
    enum class Kind { Http, Https };
    explicit LoopbackServer(Kind kind = Kind::Http);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const;
    int port() const;
    // "http(s)://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;
    // The PEM file of the HTTPS server's self-signed certificate (trust it as the CA); "" for HTTP.
    const std::string& caFile() const;
    // Requests received so far (all routes).
    int requestCount() const;
    // Zero bytes the /bomb route has compressed so far (all requests).
    long long bombZerosSent() const;

    // 256 KiB of fixed pseudo-random bytes, NUL and high bytes included.
    static const std::string& NoiseBytes();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace LongarmTest
