#pragma once
// libcurl's functions the HTTP worker calls, taken from the library on the worker thread when the first
// request is made: a run without network traffic never loads it or the TLS and protocol libraries behind it.

#include <curl/curl.h>

#include <string>

namespace Platform::Net {

// clang-format 14 reflows this list differently on every pass: kept as written.
// clang-format off
#define LONGARM_CURL_FUNCTIONS(X) \
    X(global_init) X(version_info) X(free) X(easy_init) X(easy_cleanup) X(easy_setopt) \
    X(easy_getinfo) X(easy_strerror) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) \
    X(multi_perform) X(multi_poll) X(multi_info_read) X(multi_wakeup) X(slist_append) X(slist_free_all) \
    X(url) X(url_cleanup) X(url_set) X(url_get)
// clang-format on

// curl_name is reached as Curl().name (after CurlLibrary() succeeded).
struct CurlApi {
#define LONGARM_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
    LONGARM_CURL_FUNCTIONS(LONGARM_CURL_FIELD)
#undef LONGARM_CURL_FIELD
};

// The functions, loaded once (thread-safe); nullptr with `error` set when the library or one of its
// functions is missing.
const CurlApi* CurlLibrary(std::string* error = nullptr);
// The loaded functions; only after CurlLibrary() returned them.
inline const CurlApi& Curl() {
    return *CurlLibrary();
}

}  // namespace Platform::Net
