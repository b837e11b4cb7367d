#pragma once
// The curl side of HttpClient: one worker thread running a curl multi handle over all transfers.

#include <memory>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace Platform::Net {

// A finished request, waiting for the main thread.
struct Completion {
    HttpRequestId id = 0;
    HttpResponse response;
};

class CurlWorker {
  public:
    // Starts the thread (SCHED_BATCH, nice 10). The first worker of the process initialises curl.
    CurlWorker();
    // Stops and joins the thread; unfinished transfers are dropped without a completion.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Hands a request to the thread (it is checked there; a refused one completes as a failure). False once
    // the worker has stopped.
    bool Submit(HttpRequestId id, HttpRequest request);
    // Drops a transfer; no completion is queued for it after the thread sees the cancel.
    void Cancel(HttpRequestId id);
    // Appends finished requests to `out`; one atomic load when none has finished.
    void TakeCompleted(std::vector<Completion>& out);
    // Stops and joins the thread now (idempotent).
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Platform::Net
