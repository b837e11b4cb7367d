/*
 * Fills one process-wide table of curl function pointers on the first call and hands out its
 * address, or null when binding failed.
 */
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
#define LONGARM_CURL_SLOT(name) {"curl_" #name, reinterpret_cast<void**>(&api.name)},
        loaded = library.Bind({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"},
                              {LONGARM_CURL_FUNCTIONS(LONGARM_CURL_SLOT)}, why);
#undef LONGARM_CURL_SLOT
    });
    // The outcome of that one attempt is kept: later calls load nothing again and report the same
    // reason.
    if (!loaded && error) *error = why;
    return loaded ? &api : nullptr;
}

}  // namespace Platform::Net
