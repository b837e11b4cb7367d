/*
 * Maps each kind of request failure to a short fixed English phrase, reading no response object.
 */
#include "platform/net/HttpResponse.h"

namespace Platform {

const char* HttpResponse::FailureName(Failure failure) {
    // There is no default case, so a compiler can warn when a new enumerator lacks a name.
    switch (failure) {
        case Failure::None:
            return "none";
        case Failure::InvalidRequest:
            return "invalid request";
        case Failure::BlockedScheme:
            return "blocked scheme";
        case Failure::Network:
            return "network";
        case Failure::Timeout:
            return "time-out";
        case Failure::TooLarge:
            return "too large";
        case Failure::TooManyRedirects:
            return "too many redirects";
        case Failure::Tls:
            return "tls";
        case Failure::HttpStatus:
            return "http status";
        case Failure::Insecure:
            return "insecure redirect";
        case Failure::NotHttp:
            return "not http";
    }
    // Reached only by a value without a case, such as an out-of-range cast; the result is never
    // null.
    return "unknown";
}

}  // namespace Platform
