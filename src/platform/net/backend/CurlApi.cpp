#include "platform/net/backend/CurlApi.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace Platform::Net {

const CurlApi* CurlLibrary(std::string* error) {
    static std::once_flag once;
    static CurlApi api;
    static bool loaded = false;
    static std::string why;
    std::call_once(once, [] {
        static SharedLibrary library;
        if (!library.Open({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}, why)) return;
#define LONGARM_CURL_LOAD(name)                                                     \
    api.name = reinterpret_cast<decltype(api.name)>(library.Symbol("curl_" #name)); \
    if (!api.name) {                                                                \
        why = "the library has no curl_" #name;                                     \
        return;                                                                     \
    }
        LONGARM_CURL_FUNCTIONS(LONGARM_CURL_LOAD)
#undef LONGARM_CURL_LOAD
        loaded = true;
    });
    if (!loaded && error) *error = why;
    return loaded ? &api : nullptr;
}

}  // namespace Platform::Net
