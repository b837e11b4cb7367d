#pragma once
// One request on one curl easy handle: the per-request rules, redirects hop by hop, and its result.

#include "platform/net/backend/CurlApi.h"

#include <chrono>
#include <string>

#include "platform/net/IHttpClient.h"

namespace Platform::Net {

class CurlTransfer {
  public:
    using Failure = HttpResponse::Failure;

    CurlTransfer(HttpRequestId id, HttpRequest request);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Checks the request and makes the handle (time-outs, http/https only, no automatic redirects, decoded
    // gzip/brotli, the size cap). False with the failure and its reason when the request may not go out.
    bool Setup(const std::string& userAgent, Failure& failure, std::string& why);
    // After a hop answered with a redirect status (the handle out of the multi handle): points the handle
    // at the target with the method and headers the hop allows. False with the failure when it may not go on.
    bool NextHop(long status, Failure& failure, std::string& why);
    // The result of the last hop.
    HttpResponse Result(CURLcode rc, long status);

    static bool IsRedirectStatus(long status);

    CURL* easy() const { return easy_; }
    HttpRequestId id() const { return id_; }
    const std::string& method() const { return method_; }
    const std::string& host() const { return host_; }  // for log lines only

  private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnUpload(char* buffer, size_t size, size_t count, void* user);
    static int OnUploadSeek(void* user, curl_off_t offset, int origin);
    void ApplyMethod();
    void ApplyHeaders();
    void ApplyTimeouts();

    HttpRequestId id_;
    HttpRequest request_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string method_;  // of the current hop (a redirect may turn a POST into a GET)
    std::string url_;     // of the current hop
    std::string host_;
    std::string origin_;             // scheme://host:port of the first address
    bool sendCallerHeaders_ = true;  // false once a redirect left the first origin
    std::string body_;
    bool tooLarge_ = false;
    size_t uploadOffset_ = 0;
    int redirects_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace Platform::Net
