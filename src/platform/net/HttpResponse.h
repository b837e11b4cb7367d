#pragma once
// The outcome of one HTTP request, handed to the caller's callback on the main thread.

#include <string>

namespace Platform {

struct HttpResponse {
    // Why a request failed; None when ok.
    enum class Failure {
        None,
        InvalidRequest,    // malformed address, unknown method, bad header
        BlockedScheme,     // a scheme other than http/https, first or in a redirect
        Network,           // name resolution, connection, reading or writing failed
        Timeout,           // connect or total time-out
        TooLarge,          // the decoded body passed maxResponseBytes
        TooManyRedirects,  // more redirects than maxRedirects
        Tls,               // certificate refused or TLS handshake failed
        HttpStatus,        // the server answered with status >= 400 (body kept)
        Insecure,          // a redirect from https to plain http (a downgrade) was refused
        NotHttp,           // the server's answer was not HTTP at all
    };

    bool ok = false;  // true: a final answer with a status below 400
    int status = 0;   // the last HTTP status; 0 when no answer arrived
    std::string
        body;  // decoded body bytes; empty unless ok or HttpStatus. Outside input: validate before use
    std::string error;  // readable reason when !ok
    Failure failure = Failure::None;

    // True when no HTTP answer came back (as opposed to an error status from the server).
    bool NetworkError() const { return failure != Failure::None && failure != Failure::HttpStatus; }
    static const char* FailureName(Failure failure);
};

}  // namespace Platform
