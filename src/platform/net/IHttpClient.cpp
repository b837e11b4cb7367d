#include "platform/net/IHttpClient.h"

#include "platform/net/HttpClient.h"

namespace Platform {
namespace {

IHttpClient* installed = nullptr;

}  // namespace

IHttpClient& IHttpClient::Current() {
    if (installed) return *installed;
    // Constructing it costs nothing: the worker thread and curl start with the first request.
    static HttpClient client;
    return client;
}

void IHttpClient::Install(IHttpClient* client) {
    installed = client;
}

}  // namespace Platform
