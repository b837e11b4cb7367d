#pragma once
// The request checks every HTTP request passes before curl sees it: scheme, method, headers.

#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace Platform::Net {

constexpr int kMaxRedirects = 3;
constexpr int kMaxTotalTimeoutMs = 60000;

// True when the address starts with "http:" or "https:" (any case).
bool IsHttpScheme(std::string_view url);
// True when the address names a user or password before its host ("user:pass@host").
bool HasCredentials(std::string_view url);
// None when the request may go out; otherwise the failure and a reason (never quoting header values).
HttpResponse::Failure CheckRequest(const HttpRequest& request, std::string& why);

std::string LowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace Platform::Net
