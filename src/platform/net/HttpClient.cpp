/*
 * Joins the main thread to the curl worker: Send keeps the callback here under an id and hands the
 * request to the worker, and DeliverCompleted matches finished ids to callbacks. The callback map
 * decides what is still wanted, so a result whose id has left it is dropped. Shutdown is final:
 * later requests fail through the same delivery path.
 */
#include "platform/net/HttpClient.h"

#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/backend/CurlWorker.h"

namespace Platform {
namespace {

// Finished requests are handed over before the other frame hooks run.
constexpr int kDeliveryHookOrder = -1000;

}  // namespace

struct HttpClient::Impl {
    std::unique_ptr<Net::CurlWorker> worker;
    bool stopped = false;
    HttpRequestId nextId = 1;
    std::unordered_map<HttpRequestId, Callback> callbacks;
    std::vector<Net::Completion> local;  // failures decided on this thread (after Shutdown)
    int hookId = 0;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // The worker goes first, then the hook, which holds this object's address.
    Shutdown();
    if (impl_->hookId) Engine::Instance().RemoveFrameHook(impl_->hookId);
}

HttpRequestId HttpClient::Send(HttpRequest request, Callback callback) {
    Impl& m = *impl_;
    const HttpRequestId id = m.nextId++;
    m.callbacks.emplace(id, std::move(callback));
    if (!m.hookId)
        m.hookId = Engine::Instance().AddFrameHook([this] { DeliverCompleted(); }, kDeliveryHookOrder);
    if (!m.stopped && !m.worker) m.worker = std::make_unique<Net::CurlWorker>();
    // The failure is queued, not reported here, so the callback does not run inside Send.
    if (m.stopped || !m.worker->Submit(id, std::move(request))) {
        HttpResponse failed;
        failed.failure = HttpResponse::Failure::Network;
        failed.error = "the HTTP client is stopped";
        m.local.push_back(Net::Completion{id, std::move(failed)});
    }
    return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
    Impl& m = *impl_;
    // Erasing the callback is enough to silence the request, even when its result is already
    // waiting in a batch.
    if (m.callbacks.erase(id) == 0) return false;
    if (m.worker) m.worker->Cancel(id);
    return true;
}

void HttpClient::DeliverCompleted() {
    Impl& m = *impl_;
    std::vector<Net::Completion> batch;
    batch.swap(m.local);
    if (m.worker) m.worker->TakeCompleted(batch);
    for (Net::Completion& c : batch) {
        auto it = m.callbacks.find(c.id);
        if (it == m.callbacks.end()) continue;  // cancelled
        Callback callback = std::move(it->second);
        // Erased before the call, because the callback may send or cancel and so change the map,
        // which could leave the iterator invalid.
        m.callbacks.erase(it);
        if (callback) callback(std::move(c.response));
    }
}

std::size_t HttpClient::pendingCount() const {
    return impl_->callbacks.size();
}

void HttpClient::Shutdown() {
    Impl& m = *impl_;
    // Never set back, so Send starts no new worker. The frame hook stays, to deliver the failures
    // of later requests.
    m.stopped = true;
    m.worker.reset();
    m.callbacks.clear();
    m.local.clear();
}

bool HttpClient::workerStarted() const {
    return impl_->worker != nullptr;
}

}  // namespace Platform
