#include "platform/net/backend/CurlWorker.h"

#include <curl/curl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include "BuildInfo.h"
#include "platform/core/Log.h"
#include "platform/net/backend/HttpRules.h"

namespace Platform::Net {
namespace {

using Clock = std::chrono::steady_clock;
using Failure = HttpResponse::Failure;

// One transfer in flight. The easy handle points back here (CURLOPT_PRIVATE, write and read data).
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string method;             // the method of the current hop (a redirect may turn a POST into a GET)
    std::string url;                // the address of the current hop
    std::string host;               // for log lines only
    std::string origin;             // scheme://host:port of the first address
    bool sendCallerHeaders = true;  // false once a redirect left the first origin
    bool sendBody = true;
    std::string body;
    bool tooLarge = false;
    std::size_t uploadOffset = 0;
    int redirects = 0;
    Clock::time_point deadline;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The cap counts decoded bytes: curl calls this after gzip/brotli decoding, so a small compressed
    // body that inflates without end stops here.
    if (n > t->request.maxResponseBytes - t->body.size()) {
        t->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->body.append(data, n);
    return n;
}

size_t OnUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string& body = t->request.body;
    const size_t n = std::min(size * count, body.size() - t->uploadOffset);
    std::memcpy(buffer, body.data() + t->uploadOffset, n);
    t->uploadOffset += n;
    return n;
}

int OnUploadSeek(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(user);
    if (origin != SEEK_SET || offset < 0 || static_cast<size_t>(offset) > t->request.body.size())
        return CURL_SEEKFUNC_FAIL;
    t->uploadOffset = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

// scheme://host:port of an absolute http(s) address, lower-cased; the host alone in `host`.
bool OriginOf(const std::string& url, std::string& origin, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool good = false;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* h = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && h && *h) {
            host = LowerAscii(h);
            origin = LowerAscii(scheme) + "://" + host + ":" + port;
            good = true;
        }
        curl_free(scheme);
        curl_free(h);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return good;
}

Failure FailureOf(CURLcode rc, const Transfer& t) {
    switch (rc) {
        case CURLE_WRITE_ERROR:
            return t.tooLarge ? Failure::TooLarge : Failure::Network;
        case CURLE_FILESIZE_EXCEEDED:
            return Failure::TooLarge;
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::Timeout;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failure::BlockedScheme;
        case CURLE_URL_MALFORMAT:
        case CURLE_BAD_FUNCTION_ARGUMENT:
            return Failure::InvalidRequest;
        case CURLE_TOO_MANY_REDIRECTS:
            return Failure::TooManyRedirects;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            return Failure::Tls;
        default:
            return Failure::Network;
    }
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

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

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Order of exit handlers is the reverse of registration: touching the log first and registering
        // StopLiveWorkers after curl (and the TLS library's own exit handler) makes exit join the threads
        // first, then clean TLS up, then close the log.
        Log::Debug("http: starting curl");
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("http: curl_global_init failed");
        std::atexit(StopLiveWorkers);
    });
}

}  // namespace

struct CurlWorker::State {
    CurlWorker* owner = nullptr;
    CURLM* multi = nullptr;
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
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;

    void Run();
    void Begin(HttpRequestId id, HttpRequest request);
    bool Configure(Transfer& t);
    void ApplyHeaders(Transfer& t);
    void ApplyMethod(Transfer& t);
    void ApplyTimeouts(Transfer& t);
    void Harvest();
    void Finish(Transfer& t, CURLcode rc);
    bool FollowRedirect(Transfer& t, long status, std::string& why, Failure& failure);
    void Complete(HttpRequestId id, const std::string& method, const std::string& host,
                  HttpResponse response);
    void Drop(HttpRequestId id);
};

CurlWorker::CurlWorker() : state_(std::make_unique<State>()) {
    InitCurl();
    state_->owner = this;
    state_->multi = curl_multi_init();
    if (!state_->multi) {
        Log::Error("http: curl_multi_init failed; every request will fail");
        state_->joined = true;
        return;
    }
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
        if (state_->multi) curl_multi_wakeup(state_->multi);
    }
    if (state_->thread.joinable()) state_->thread.join();
    state_->joined = true;
}

bool CurlWorker::Submit(HttpRequestId id, HttpRequest request) {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping || !state_->multi) return false;
    state_->incoming.emplace_back(id, std::move(request));
    curl_multi_wakeup(state_->multi);
    return true;
}

void CurlWorker::Cancel(HttpRequestId id) {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping || !state_->multi) return;
    state_->cancels.push_back(id);
    curl_multi_wakeup(state_->multi);
}

void CurlWorker::TakeCompleted(std::vector<Completion>& out) {
    if (!state_->hasDone.load(std::memory_order_acquire)) return;
    std::lock_guard lock(state_->mutex);
    for (auto& c : state_->done) out.push_back(std::move(c));
    state_->done.clear();
    state_->hasDone.store(false, std::memory_order_release);
}

void CurlWorker::State::Run() {
    pthread_setname_np(pthread_self(), "longarm-http");
    LowerPriority();
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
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
        curl_multi_perform(multi, &running);
        Harvest();
        // Sleeps until a socket is ready, curl's next time-out, a wake-up (new request, cancel, stop) or
        // the idle limit.
        curl_multi_poll(multi, nullptr, 0, transfers.empty() ? 10000 : 1000, nullptr);
    }
    for (auto& [id, t] : transfers) curl_multi_remove_handle(multi, t->easy);
    transfers.clear();
    // The thread closes its cached connections itself, before exit handlers clean the TLS library up.
    std::lock_guard lock(mutex);
    curl_multi_cleanup(multi);
    multi = nullptr;
}

void CurlWorker::State::Begin(HttpRequestId id, HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    HttpRequest& r = t->request;
    t->method = r.method;
    t->url = r.url;
    r.connectTimeoutMs = r.connectTimeoutMs > 0 ? r.connectTimeoutMs : 2000;
    r.totalTimeoutMs = std::clamp(r.totalTimeoutMs > 0 ? r.totalTimeoutMs : 5000, 1, kMaxTotalTimeoutMs);
    r.connectTimeoutMs = std::min(r.connectTimeoutMs, r.totalTimeoutMs);
    r.maxRedirects = std::clamp(r.maxRedirects, 0, kMaxRedirects);
    t->deadline = Clock::now() + std::chrono::milliseconds(r.totalTimeoutMs);

    std::string why;
    Failure failure = CheckRequest(r, why);
    if (failure == Failure::None && !OriginOf(r.url, t->origin, t->host)) {
        failure = Failure::InvalidRequest;
        why = "malformed address";
    }
    if (failure == Failure::None && !Configure(*t)) {
        failure = Failure::InvalidRequest;
        why = "the request could not be set up";
    }
    if (failure != Failure::None) {
        HttpResponse response;
        response.failure = failure;
        response.error = why;
        Complete(id, r.method, t->host.empty() ? "?" : t->host, std::move(response));
        return;
    }
    transfers.emplace(id, std::move(t));
}

bool CurlWorker::State::Configure(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    bool good = true;
    auto set = [&good](CURLcode rc) { good = good && rc == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    // Redirects are followed here, hop by hop, so that caller headers (keys) never reach another origin.
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxResponseBytes)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str()));
    if (!t.request.caFile.empty()) {
        set(curl_easy_setopt(e, CURLOPT_CAINFO, t.request.caFile.c_str()));
        set(curl_easy_setopt(e, CURLOPT_CAPATH, nullptr));
    }
    ApplyMethod(t);
    ApplyHeaders(t);
    ApplyTimeouts(t);
    if (!good) return false;
    return curl_multi_add_handle(multi, e) == CURLM_OK;
}

void CurlWorker::State::ApplyMethod(Transfer& t) {
    CURL* e = t.easy;
    const std::string& m = t.method;
    const std::string& body = t.request.body;
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    if (m == "GET") return;
    if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        return;
    }
    if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    if (m == "DELETE" && body.empty()) return;
    if (t.request.chunked) {
        t.uploadOffset = 0;
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, OnUpload);
        curl_easy_setopt(e, CURLOPT_READDATA, &t);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, OnUploadSeek);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
    } else {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
    }
}

void CurlWorker::State::ApplyHeaders(Transfer& t) {
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
    auto add = [&t](const std::string& line) {
        if (curl_slist* next = curl_slist_append(t.headers, line.c_str())) t.headers = next;
    };
    // No "Expect: 100-continue" wait before a body.
    add("Expect:");
    const bool hasBody = t.method != "GET" && t.method != "HEAD";
    if (hasBody && t.request.chunked) add("Transfer-Encoding: chunked");
    if (t.sendCallerHeaders) {
        for (const auto& [name, value] : t.request.headers) {
            if (!hasBody &&
                (EqualsIgnoreCase(name, "Content-Type") || EqualsIgnoreCase(name, "Content-Length")))
                continue;
            if (EqualsIgnoreCase(name, "Transfer-Encoding")) continue;
            add(value.empty() ? name + ";" : name + ": " + value);
        }
    }
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
}

void CurlWorker::State::ApplyTimeouts(Transfer& t) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now()).count();
    long total = static_cast<long>(std::max<long long>(1, left));
    long connect = std::min<long>(t.request.connectTimeoutMs, total);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, connect);
}

void CurlWorker::State::Harvest() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner) Finish(*reinterpret_cast<Transfer*>(owner), msg->data.result);
    }
}

bool CurlWorker::State::FollowRedirect(Transfer& t, long status, std::string& why, Failure& failure) {
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || !*location) {
        failure = Failure::BlockedScheme;
        why = "redirect without a usable address";
        return false;
    }
    std::string next = location;
    if (!IsHttpScheme(next)) {
        failure = Failure::BlockedScheme;
        why = "redirect to a scheme other than http/https refused";
        return false;
    }
    if (t.redirects >= t.request.maxRedirects) {
        failure = Failure::TooManyRedirects;
        why = "more than " + std::to_string(t.request.maxRedirects) + " redirects";
        return false;
    }
    if (Clock::now() >= t.deadline) {
        failure = Failure::Timeout;
        why = "time-out while following redirects";
        return false;
    }
    std::string origin, host;
    if (!OriginOf(next, origin, host)) {
        failure = Failure::InvalidRequest;
        why = "malformed redirect address";
        return false;
    }
    curl_multi_remove_handle(multi, t.easy);
    ++t.redirects;
    t.body.clear();
    t.tooLarge = false;
    t.errorText[0] = '\0';
    t.url = std::move(next);
    t.host = host;
    if (origin != t.origin) t.sendCallerHeaders = false;
    // As browsers do: 303 turns anything but HEAD into GET; 301/302 turn POST into GET; 307/308 resend.
    if ((status == 303 && t.method != "HEAD") || ((status == 301 || status == 302) && t.method == "POST"))
        t.method = "GET";
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    ApplyMethod(t);
    ApplyHeaders(t);
    ApplyTimeouts(t);
    if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
        failure = Failure::Network;
        why = "could not restart the request after a redirect";
        return false;
    }
    return true;
}

void CurlWorker::State::Finish(Transfer& t, CURLcode rc) {
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (rc == CURLE_OK && IsRedirectStatus(status)) {
        std::string why;
        Failure failure = Failure::None;
        if (FollowRedirect(t, status, why, failure)) return;
        response.failure = failure;
        response.error = why;
    } else if (rc == CURLE_OK && status >= 400) {
        response.failure = Failure::HttpStatus;
        response.error = "HTTP status " + std::to_string(status);
        response.body = std::move(t.body);
    } else if (rc == CURLE_OK) {
        response.ok = true;
        response.body = std::move(t.body);
    } else {
        response.failure = FailureOf(rc, t);
        if (response.failure == Failure::TooLarge)
            response.error = "answer larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
        else
            response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(rc);
    }
    response.status = static_cast<int>(status);
    HttpRequestId id = t.id;
    std::string method = t.method;
    std::string host = t.host;
    curl_multi_remove_handle(multi, t.easy);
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
    curl_multi_remove_handle(multi, it->second->easy);
    transfers.erase(it);
}

}  // namespace Platform::Net
