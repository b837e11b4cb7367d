#pragma once
// The curl HTTP client: one low-priority worker thread runs the transfers; results come back on the main
// thread.

#include <cstddef>
#include <memory>

#include "platform/net/IHttpClient.h"

namespace Platform {

// Every request: connect time-out 2 s and total 5 s (or the request's shorter values), http/https only
// (redirects too), at most 3 redirects, request headers dropped on a redirect to another origin, the body
// capped in decoded bytes, status >= 400 a failure. Logs only method, host, status and curl's error text.
class HttpClient final : public IHttpClient {
  public:
    HttpClient();
    ~HttpClient() override;  // stops and joins the worker; unfinished requests get no callback

    HttpRequestId Send(HttpRequest request, Callback callback) override;
    bool Cancel(HttpRequestId id) override;

    // Runs the callbacks of finished requests. A frame hook (added with the first request) calls it at
    // every frame; a loop without the engine may call it itself. Cheap when nothing has finished.
    void DeliverCompleted();
    // Requests sent and not yet delivered or cancelled.
    std::size_t pendingCount() const;
    // Stops the worker now (the destructor does it too); later requests fail at once.
    void Shutdown();
    // True once the worker thread has been started (it starts with the first request).
    bool workerStarted() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
