#include "platform/net/backend/CurlTransfer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/net/backend/HttpRules.h"

namespace Platform::Net {
namespace {

using Clock = std::chrono::steady_clock;
using Failure = HttpResponse::Failure;

// scheme://host:port of an absolute http(s) address, lower-cased; the host alone in `host`.
bool OriginOf(const std::string& url, std::string& origin, std::string& host) {
    CURLU* u = Curl().url();
    if (!u) return false;
    bool good = false;
    if (Curl().url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* h = nullptr;
        char* port = nullptr;
        if (Curl().url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            Curl().url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK &&
            Curl().url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && h && *h) {
            host = LowerAscii(h);
            origin = LowerAscii(scheme) + "://" + host + ":" + port;
            good = true;
        }
        // curl_free accepts null, so a lookup that stopped halfway still releases the parts it
        // got.
        Curl().free(scheme);
        Curl().free(h);
        Curl().free(port);
    }
    Curl().url_cleanup(u);
    return good;
}

Failure FailureOf(CURLcode rc, bool tooLarge) {
    switch (rc) {
        case CURLE_WRITE_ERROR:
            return tooLarge ? Failure::TooLarge : Failure::Network;
        case CURLE_FILESIZE_EXCEEDED:
            return Failure::TooLarge;
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::Timeout;
        // The scheme was checked before curl saw the address: this is an answer that is not HTTP
        // (curl refuses HTTP/0.9), as is a reply curl cannot make sense of.
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return Failure::NotHttp;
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

}  // namespace

CurlTransfer::CurlTransfer(HttpRequestId id, HttpRequest request) : id_(id), request_(std::move(request)) {
    HttpRequest& r = request_;
    r.totalTimeoutMs = std::clamp(r.totalTimeoutMs > 0 ? r.totalTimeoutMs : 5000, 1, kMaxTotalTimeoutMs);
    // A connect limit above the total would be pointless: with a total of 1000 and no connect
    // value, the default 2000 becomes 1000.
    r.connectTimeoutMs = std::min(r.connectTimeoutMs > 0 ? r.connectTimeoutMs : 2000, r.totalTimeoutMs);
    r.maxRedirects = std::clamp(r.maxRedirects, 0, kMaxRedirects);
    method_ = r.method;
    url_ = r.url;
    deadline_ = Clock::now() + std::chrono::milliseconds(r.totalTimeoutMs);
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first because it still points at the header list, which curl does not copy.
    if (easy_) Curl().easy_cleanup(easy_);
    if (headers_) Curl().slist_free_all(headers_);
}

// Other 3xx answers, such as 304, are not followed and reach the caller as ok.
bool CurlTransfer::IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Compares with the room left, which cannot overflow as a sum could, because body_ never grows
// past the cap. With a cap of 100 and 90 bytes held, 10 more fit; 11 abort the transfer and none
// of them is kept.
size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    const size_t n = size * count;
    // The cap counts decoded bytes: curl calls this after gzip/brotli decoding, so a small compressed
    // body that inflates without end stops here.
    if (n > t->request_.maxResponseBytes - t->body_.size()) {
        t->tooLarge_ = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->body_.append(data, n);
    return n;
}

// Returning 0 tells curl that the body has ended: 10 bytes read through a 4-byte buffer go out as
// 4, 4, 2, then 0.
size_t CurlTransfer::OnUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    const std::string& body = t->request_.body;
    const size_t n = std::min(size * count, body.size() - t->uploadOffset_);
    std::memcpy(buffer, body.data() + t->uploadOffset_, n);
    t->uploadOffset_ += n;
    return n;
}

// Lets curl rewind when it has to send the body again. An offset equal to the size is valid; the
// next read then returns 0.
int CurlTransfer::OnUploadSeek(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<CurlTransfer*>(user);
    if (origin != SEEK_SET || offset < 0 || static_cast<size_t>(offset) > t->request_.body.size())
        return CURL_SEEKFUNC_FAIL;
    t->uploadOffset_ = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

bool CurlTransfer::Setup(const std::string& userAgent, Failure& failure, std::string& why) {
    failure = CheckRequest(request_, why);
    if (failure != Failure::None) return false;
    // Keeps the first origin, against which NextHop compares each redirect target.
    if (!OriginOf(url_, origin_, host_)) {
        failure = Failure::InvalidRequest;
        why = "malformed address";
        return false;
    }
    easy_ = Curl().easy_init();
    bool good = easy_ != nullptr;
    // One failed option makes good false for the rest of the setup, whatever later options return.
    auto set = [&good](CURLcode rc) { good = good && rc == CURLE_OK; };
    if (good) {
        CURL* e = easy_;
        set(Curl().easy_setopt(e, CURLOPT_URL, url_.c_str()));
        set(Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        // Redirects are followed here, hop by hop, so that caller headers (keys) never reach another origin.
        set(Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
        set(Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
        set(Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(request_.maxResponseBytes)));
        set(Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
        set(Curl().easy_setopt(e, CURLOPT_WRITEDATA, this));
        set(Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, errorText_));
        set(Curl().easy_setopt(e, CURLOPT_PRIVATE, this));
        set(Curl().easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str()));
        // Clearing CAPATH drops curl's default certificate directory, which would otherwise count
        // beside the given file.
        if (!request_.caFile.empty()) {
            set(Curl().easy_setopt(e, CURLOPT_CAINFO, request_.caFile.c_str()));
            set(Curl().easy_setopt(e, CURLOPT_CAPATH, nullptr));
        }
        ApplyMethod();
        ApplyHeaders();
        ApplyTimeouts();
    }
    if (!good) {
        failure = Failure::InvalidRequest;
        why = "the request could not be set up";
    }
    return good;
}

void CurlTransfer::ApplyMethod() {
    CURL* e = easy_;
    const std::string& m = method_;
    const std::string& body = request_.body;
    // The handle keeps its options between hops, so return it to a plain GET first. Otherwise a
    // POST turned into a GET by a redirect would still send its body.
    Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
    Curl().easy_setopt(e, CURLOPT_NOBODY, 0L);
    Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    if (m == "GET") return;
    if (m == "HEAD") {
        Curl().easy_setopt(e, CURLOPT_NOBODY, 1L);
        return;
    }
    // Only the verb is replaced; a PUT, for example, still sends its body through the POST options
    // below.
    if (m != "POST") Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    if (m == "DELETE" && body.empty()) return;
    if (request_.chunked) {
        // A 307 or 308 sends the body again, from its start.
        uploadOffset_ = 0;
        Curl().easy_setopt(e, CURLOPT_POST, 1L);
        Curl().easy_setopt(e, CURLOPT_READFUNCTION, OnUpload);
        Curl().easy_setopt(e, CURLOPT_READDATA, this);
        Curl().easy_setopt(e, CURLOPT_SEEKFUNCTION, OnUploadSeek);
        Curl().easy_setopt(e, CURLOPT_SEEKDATA, this);
    } else {
        // The explicit size lets the body contain zero bytes. curl does not copy POSTFIELDS, so
        // request_.body must stay unchanged while the transfer runs.
        Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        Curl().easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
    }
}

void CurlTransfer::ApplyHeaders() {
    // The handle points at the freed list until the end of this method, so the transfer must not
    // run in between.
    if (headers_) Curl().slist_free_all(headers_);
    headers_ = nullptr;
    auto add = [this](const std::string& line) {
        // On failure slist_append returns null and leaves the old list intact; assigning that null
        // would leak it.
        if (curl_slist* next = Curl().slist_append(headers_, line.c_str())) headers_ = next;
    };
    // No "Expect: 100-continue" wait before a body.
    add("Expect:");
    const bool hasBody = method_ != "GET" && method_ != "HEAD";
    if (hasBody && request_.chunked) add("Transfer-Encoding: chunked");
    if (sendCallerHeaders_) {
        for (const auto& [name, value] : request_.headers) {
            // After a redirect turned a POST into a GET, these would describe a body that is no
            // longer sent.
            if (!hasBody &&
                (EqualsIgnoreCase(name, "Content-Type") || EqualsIgnoreCase(name, "Content-Length")))
                continue;
            // The chunked flag alone decides the framing; a caller's own header could contradict
            // it.
            if (EqualsIgnoreCase(name, "Transfer-Encoding")) continue;
            // curl takes "Name:" with no value as an order to remove the header, while "Name;"
            // sends it empty.
            add(value.empty() ? name + ";" : name + ": " + value);
        }
    }
    Curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

void CurlTransfer::ApplyTimeouts() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    // At least 1, because curl reads 0 as no limit. curl's clock restarts with each hop, so only
    // the rest is granted: 3800 ms into a 5000 ms budget, the total is 1200 and a connect limit of
    // 2000 shrinks to 1200.
    const long total = static_cast<long>(std::max<long long>(1, left));
    Curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, total);
    Curl().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(request_.connectTimeoutMs, total));
}

bool CurlTransfer::NextHop(long status, Failure& failure, std::string& why) {
    char* location = nullptr;
    Curl().easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    if (!location || !*location) {
        failure = Failure::BlockedScheme;
        why = "redirect without a usable address";
        return false;
    }
    std::string next = location;
    std::string origin, host;
    if (!IsHttpScheme(next)) {
        failure = Failure::BlockedScheme;
        why = "redirect to a scheme other than http/https refused";
    } else if (EqualsIgnoreCase(url_.substr(0, 6), "https:") &&
               !EqualsIgnoreCase(next.substr(0, 6), "https:")) {
        failure = Failure::Insecure;
        why = "redirect from https to http refused";
    } else if (HasCredentials(next)) {
        failure = Failure::InvalidRequest;
        why = "redirect to an address with a user name or password refused";
    } else if (redirects_ >= request_.maxRedirects) {
        failure = Failure::TooManyRedirects;
        why = "more than " + std::to_string(request_.maxRedirects) + " redirects";
    } else if (Clock::now() >= deadline_) {
        failure = Failure::Timeout;
        why = "time-out while following redirects";
    } else if (!OriginOf(next, origin, host)) {
        failure = Failure::InvalidRequest;
        why = "malformed redirect address";
    }
    if (failure != Failure::None) return false;
    ++redirects_;
    body_.clear();
    tooLarge_ = false;
    errorText_[0] = '\0';
    url_ = std::move(next);
    host_ = host;
    if (origin != origin_) sendCallerHeaders_ = false;
    // As browsers do: 303 turns anything but HEAD into GET; 301/302 turn POST into GET; 307/308 resend.
    if ((status == 303 && method_ != "HEAD") || ((status == 301 || status == 302) && method_ == "POST"))
        method_ = "GET";
    Curl().easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    ApplyMethod();
    ApplyHeaders();
    ApplyTimeouts();
    return true;
}

HttpResponse CurlTransfer::Result(CURLcode rc, long status) {
    HttpResponse response;
    response.status = static_cast<int>(status);
    if (rc == CURLE_OK && status >= 400) {
        response.failure = Failure::HttpStatus;
        response.error = "HTTP status " + std::to_string(status);
        response.body = std::move(body_);
    } else if (rc == CURLE_OK) {
        response.ok = true;
        response.body = std::move(body_);
    } else {
        response.failure = FailureOf(rc, tooLarge_);
        if (response.failure == Failure::TooLarge)
            response.error = "answer larger than " + std::to_string(request_.maxResponseBytes) + " bytes";
        else if (response.failure == Failure::NotHttp)
            response.error = std::string("the server's answer is not HTTP (") +
                             (errorText_[0] ? errorText_ : Curl().easy_strerror(rc)) + ")";
        else
            response.error = errorText_[0] ? errorText_ : Curl().easy_strerror(rc);
    }
    return response;
}

}  // namespace Platform::Net
