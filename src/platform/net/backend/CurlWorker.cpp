#include "platform/net/backend/CurlWorker.h"

#include <curl/curl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include "BuildInfo.h"
#include "platform/core/Log.h"
#include "platform/net/backend/CurlApi.h"
#include "platform/net/backend/CurlTransfer.h"

namespace Platform::Net {
namespace {

using Failure = HttpResponse::Failure;

// Lowers the calling thread: the frame thread must win every contest for a core.
void LowerPriority() {
    sched_param param{};
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_BATCH, &param) != 0)
        Log::Debug("http: SCHED_BATCH not available for the network thread");
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10) != 0)
        Log::Debug("http: could not lower the network thread's priority");
}

// Every live worker, so that exit can stop them before curl's TLS library cleans up (see InitCurl).
// Never destroyed: a worker owned by another static may unregister after exit handlers ran.
std::mutex& LiveMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::set<CurlWorker*>& LiveWorkers() {
    static auto* s = new std::set<CurlWorker*>;
    return *s;
}

void StopLiveWorkers() {
    std::set<CurlWorker*> live;
    {
        std::lock_guard lock(LiveMutex());
        live = LiveWorkers();
    }
    for (CurlWorker* w : live) w->Stop();
}

// Loads libcurl and starts it, once; false when it cannot be loaded (every request then fails).
bool InitCurl() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        std::string why;
        if (!CurlLibrary(&why)) {
            Log::Error("http: cannot load libcurl (" + why + "); every request will fail");
            return;
        }
        // Order of exit handlers is the reverse of registration: touching the log first and registering
        // StopLiveWorkers after curl (and the TLS library's own exit handler) makes exit join the threads
        // first, then clean TLS up, then close the log.
        Log::Debug("http: starting curl");
        if (Curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("http: curl_global_init failed; every request will fail");
            return;
        }
        std::atexit(StopLiveWorkers);
        ready = true;
    });
    return ready;
}

}  // namespace

struct CurlWorker::State {
    CURLM* multi = nullptr;  // made by the worker thread, which also loads the library
    bool broken = false;     // the library or its multi handle could not be made: requests fail at once
    std::thread thread;
    std::mutex mutex;  // guards incoming, cancels, done, stopping, and multi's lifetime against wake-ups
    std::vector<std::pair<HttpRequestId, HttpRequest>> incoming;
    std::vector<HttpRequestId> cancels;
    std::vector<Completion> done;
    std::atomic<bool> hasDone{false};
    bool stopping = false;
    std::mutex joinMutex;  // one joiner at a time (Stop from the main thread or at exit)
    bool joined = false;
    std::string userAgent = std::string("longarm/") + LONGARM_VERSION;

    // Worker thread only.
    std::unordered_map<HttpRequestId, std::unique_ptr<CurlTransfer>> transfers;

    void Run();
    bool Prepare();
    void FailIncoming();
    void Begin(HttpRequestId id, HttpRequest request);
    void Harvest();
    void Finish(CurlTransfer& t, CURLcode rc);
    void Complete(HttpRequestId id, const std::string& method, const std::string& host,
                  HttpResponse response);
    void Drop(HttpRequestId id);
};

CurlWorker::CurlWorker() : state_(std::make_unique<State>()) {
    {
        std::lock_guard lock(LiveMutex());
        LiveWorkers().insert(this);
    }
    state_->thread = std::thread([s = state_.get()] { s->Run(); });
}

CurlWorker::~CurlWorker() {
    Stop();
    std::lock_guard lock(LiveMutex());
    LiveWorkers().erase(this);
}

void CurlWorker::Stop() {
    std::lock_guard join(state_->joinMutex);
    if (state_->joined) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        if (state_->multi) Curl().multi_wakeup(state_->multi);
    }
    if (state_->thread.joinable()) state_->thread.join();
    state_->joined = true;
}

bool CurlWorker::Submit(HttpRequestId id, HttpRequest request) {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping || state_->broken) return false;
    state_->incoming.emplace_back(id, std::move(request));
    // Before the thread made its handle, it takes the queue up as soon as it has.
    if (state_->multi) Curl().multi_wakeup(state_->multi);
    return true;
}

void CurlWorker::Cancel(HttpRequestId id) {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping || state_->broken) return;
    state_->cancels.push_back(id);
    if (state_->multi) Curl().multi_wakeup(state_->multi);
}

void CurlWorker::TakeCompleted(std::vector<Completion>& out) {
    if (!state_->hasDone.load(std::memory_order_acquire)) return;
    std::lock_guard lock(state_->mutex);
    for (auto& c : state_->done) out.push_back(std::move(c));
    state_->done.clear();
    state_->hasDone.store(false, std::memory_order_release);
}

// Loads the library and makes the multi handle, on the worker thread so that the frame thread never waits for
// either; false (and every queued request failed) when that is impossible.
bool CurlWorker::State::Prepare() {
    CURLM* made = nullptr;
    if (InitCurl()) {
        made = Curl().multi_init();
        if (!made) Log::Error("http: curl_multi_init failed; every request will fail");
    }
    std::lock_guard lock(mutex);
    if (!made) {
        broken = true;
        return false;
    }
    multi = made;
    return true;
}

void CurlWorker::State::FailIncoming() {
    std::vector<std::pair<HttpRequestId, HttpRequest>> failed;
    {
        std::lock_guard lock(mutex);
        failed.swap(incoming);
        cancels.clear();
    }
    for (auto& [id, request] : failed) {
        HttpResponse response;
        response.failure = Failure::Network;
        response.error = "the HTTP library is not available";
        Complete(id, request.method, "?", std::move(response));
    }
}

void CurlWorker::State::Run() {
    pthread_setname_np(pthread_self(), "longarm-http");
    LowerPriority();
    if (!Prepare()) {
        FailIncoming();
        return;
    }
    const curl_version_info_data* info = Curl().version_info(CURLVERSION_NOW);
    if (!info || !(info->features & CURL_VERSION_ASYNCHDNS))
        Log::Warn("http: this curl resolves names synchronously; a slow name server can hold requests up");
    std::vector<std::pair<HttpRequestId, HttpRequest>> starting;
    std::vector<HttpRequestId> cancelling;
    while (true) {
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            starting.swap(incoming);
            cancelling.swap(cancels);
        }
        for (auto& [id, request] : starting) Begin(id, std::move(request));
        starting.clear();
        for (HttpRequestId id : cancelling) Drop(id);
        cancelling.clear();
        int running = 0;
        Curl().multi_perform(multi, &running);
        Harvest();
        // Sleeps until a socket is ready, curl's next time-out, a wake-up (new request, cancel, stop) or
        // the idle limit.
        Curl().multi_poll(multi, nullptr, 0, transfers.empty() ? 10000 : 1000, nullptr);
    }
    for (auto& [id, t] : transfers) Curl().multi_remove_handle(multi, t->easy());
    transfers.clear();
    // The thread closes its cached connections itself, before exit handlers clean the TLS library up.
    std::lock_guard lock(mutex);
    Curl().multi_cleanup(multi);
    multi = nullptr;
}

void CurlWorker::State::Begin(HttpRequestId id, HttpRequest request) {
    auto t = std::make_unique<CurlTransfer>(id, std::move(request));
    Failure failure = Failure::None;
    std::string why;
    if (!t->Setup(userAgent, failure, why) || Curl().multi_add_handle(multi, t->easy()) != CURLM_OK) {
        HttpResponse response;
        response.failure = failure == Failure::None ? Failure::InvalidRequest : failure;
        response.error = why.empty() ? "the request could not be started" : why;
        Complete(id, t->method(), t->host().empty() ? "?" : t->host(), std::move(response));
        return;
    }
    transfers.emplace(id, std::move(t));
}

void CurlWorker::State::Harvest() {
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner) Finish(*reinterpret_cast<CurlTransfer*>(owner), msg->data.result);
    }
}

void CurlWorker::State::Finish(CurlTransfer& t, CURLcode rc) {
    long status = 0;
    Curl().easy_getinfo(t.easy(), CURLINFO_RESPONSE_CODE, &status);
    Curl().multi_remove_handle(multi, t.easy());
    HttpResponse response;
    if (rc == CURLE_OK && CurlTransfer::IsRedirectStatus(status)) {
        Failure failure = Failure::None;
        std::string why;
        if (t.NextHop(status, failure, why)) {
            if (Curl().multi_add_handle(multi, t.easy()) == CURLM_OK) return;
            failure = Failure::Network;
            why = "could not restart the request after a redirect";
        }
        response.failure = failure;
        response.error = why;
        response.status = static_cast<int>(status);
    } else {
        response = t.Result(rc, status);
    }
    const HttpRequestId id = t.id();
    const std::string method = t.method();
    const std::string host = t.host();
    transfers.erase(id);  // frees t
    Complete(id, method, host, std::move(response));
}

void CurlWorker::State::Complete(HttpRequestId id, const std::string& method, const std::string& host,
                                 HttpResponse response) {
    // Method, host and status only: addresses may carry keys in their query, headers and bodies too.
    if (response.ok)
        Log::Debug("http: " + method + " " + host + " -> " + std::to_string(response.status));
    else
        Log::Info("http: " + method + " " + host + " failed (" + HttpResponse::FailureName(response.failure) +
                  ", status " + std::to_string(response.status) + "): " + response.error);
    std::lock_guard lock(mutex);
    done.push_back(Completion{id, std::move(response)});
    hasDone.store(true, std::memory_order_release);
}

void CurlWorker::State::Drop(HttpRequestId id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    Curl().multi_remove_handle(multi, it->second->easy());
    transfers.erase(it);
}

}  // namespace Platform::Net
