/*
 * Stands in for a network client: Send records the request and queues its callback, and a frame
 * hook later answers the queue from the scripted rules. The answer is looked up at delivery, so a
 * rule added after Send still counts. Delivery moves the queue into a second list first, so
 * requests sent from a callback wait for the next delivery.
 */
#include "platform/net/FakeHttpClient.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace Platform {

FakeHttpClient::FakeHttpClient() {
    fallback_.failure = HttpResponse::Failure::Network;
    fallback_.error = "no scripted answer";
}

FakeHttpClient::~FakeHttpClient() {
    // The hook holds this object's address, so it must not outlive it.
    if (hookId_) Engine::Instance().RemoveFrameHook(hookId_);
}

HttpRequestId FakeHttpClient::Send(HttpRequest request, Callback callback) {
    const HttpRequestId id = nextId_++;
    if (!hookId_) hookId_ = Engine::Instance().AddFrameHook([this] { DeliverCompleted(); }, -1000);
    // Copies the address before the request is moved into sent_ below.
    pending_.push_back(Pending{id, request.url, std::move(callback)});
    sent_.push_back(Sent{id, std::move(request)});
    return id;
}

bool FakeHttpClient::Cancel(HttpRequestId id) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it != pending_.end()) {
        pending_.erase(it);
        return true;
    }
    // A callback of the batch being delivered may cancel a later one of the same batch.
    for (Pending& p : delivering_)
        if (p.id == id && p.callback) {
            // Blanked and not erased, because DeliverCompleted is walking this list by index.
            p.callback = nullptr;
            return true;
        }
    return false;
}

void FakeHttpClient::Respond(const std::string& urlPrefix, HttpResponse response) {
    rules_.push_back(Rule{urlPrefix, std::move(response)});
}

void FakeHttpClient::RespondOk(const std::string& urlPrefix, const std::string& body, int status) {
    HttpResponse r;
    // A status such as 404 becomes an HttpStatus failure that still carries the body.
    r.ok = status < 400;
    r.status = status;
    r.body = body;
    if (!r.ok) {
        r.failure = HttpResponse::Failure::HttpStatus;
        r.error = "HTTP status " + std::to_string(status);
    }
    Respond(urlPrefix, std::move(r));
}

void FakeHttpClient::RespondFailure(const std::string& urlPrefix, HttpResponse::Failure failure, int status) {
    HttpResponse r;
    r.failure = failure;
    r.status = status;
    r.error = std::string("scripted failure: ") + HttpResponse::FailureName(failure);
    Respond(urlPrefix, std::move(r));
}

void FakeHttpClient::SetDefault(HttpResponse response) {
    fallback_ = std::move(response);
}

void FakeHttpClient::Hold(bool hold) {
    hold_ = hold;
}

HttpResponse FakeHttpClient::AnswerFor(const std::string& url) const {
    // Searched from the newest rule back; an empty prefix matches every address.
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it)
        if (url.compare(0, it->prefix.size(), it->prefix) == 0) return it->response;
    return fallback_;
}

void FakeHttpClient::DeliverCompleted() {
    // A non-empty delivering_ means a callback has called back in here; the outer call finishes
    // the batch.
    if (hold_ || pending_.empty() || !delivering_.empty()) return;
    delivering_.swap(pending_);
    for (size_t i = 0; i < delivering_.size(); ++i) {
        Callback callback = std::move(delivering_[i].callback);
        // Marks the request as delivered, so a Cancel from its own callback returns false.
        delivering_[i].callback = nullptr;
        if (callback) callback(AnswerFor(delivering_[i].url));
    }
    delivering_.clear();
}

}  // namespace Platform
