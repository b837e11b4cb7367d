#pragma once
// The HTTP client the game talks to: asynchronous requests whose callbacks run on the main thread.

#include <cstdint>
#include <functional>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace Platform {

using HttpRequestId = std::uint64_t;  // 0 is never a request

class IHttpClient {
  public:
    using Callback = std::function<void(HttpResponse response)>;

    IHttpClient() = default;
    IHttpClient(const IHttpClient&) = delete;
    IHttpClient& operator=(const IHttpClient&) = delete;
    virtual ~IHttpClient() = default;

    // Starts a request. The callback runs exactly once, on the main thread during a later frame (never
    // inside Send), unless the request is cancelled or the client shuts down first. Main thread only.
    virtual HttpRequestId Send(HttpRequest request, Callback callback) = 0;
    // Drops a request: its callback never runs. False when it already finished or is unknown.
    virtual bool Cancel(HttpRequestId id) = 0;

    // The client in use: the installed one, else the process-wide curl client (its worker thread starts
    // with the first request).
    static IHttpClient& Current();
    // Installs a client (tests install a FakeHttpClient); nullptr goes back to the curl client. The
    // caller keeps ownership and uninstalls it before destroying it.
    static void Install(IHttpClient* client);
};

}  // namespace Platform
