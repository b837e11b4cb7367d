#pragma once
// A scripted HTTP client for game tests: answers by address prefix, records what was sent, no network.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace Platform {

// Answers arrive like the real client's: on the main thread, at the next frame (or DeliverCompleted), never
// inside Send. Install it with IHttpClient::Install(&fake) and uninstall before it goes away.
class FakeHttpClient final : public IHttpClient {
  public:
    struct Sent {
        HttpRequestId id = 0;
        HttpRequest request;
    };

    FakeHttpClient();
    ~FakeHttpClient() override;

    HttpRequestId Send(HttpRequest request, Callback callback) override;
    bool Cancel(HttpRequestId id) override;

    // Answers requests whose address starts with `urlPrefix`; the newest matching rule wins.
    void Respond(const std::string& urlPrefix, HttpResponse response);
    // Shortcuts for a successful answer and for a failure with no answer.
    void RespondOk(const std::string& urlPrefix, const std::string& body, int status = 200);
    void RespondFailure(const std::string& urlPrefix, HttpResponse::Failure failure, int status = 0);
    // The answer when no rule matches (default: a Network failure "no scripted answer").
    void SetDefault(HttpResponse response);
    // While held, requests stay pending (in flight) until Release().
    void Hold(bool hold);
    void Release() { Hold(false); }
    // Runs the callbacks of pending requests (the frame hook does this every frame).
    void DeliverCompleted();

    const std::vector<Sent>& sent() const { return sent_; }
    std::size_t pendingCount() const { return pending_.size(); }
    void ClearSent() { sent_.clear(); }

  private:
    struct Rule {
        std::string prefix;
        HttpResponse response;
    };
    struct Pending {
        HttpRequestId id;
        std::string url;
        Callback callback;
    };
    HttpResponse AnswerFor(const std::string& url) const;

    std::vector<Rule> rules_;
    HttpResponse fallback_;
    std::vector<Sent> sent_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    HttpRequestId nextId_ = 1;
    bool hold_ = false;
    int hookId_ = 0;
};

}  // namespace Platform
