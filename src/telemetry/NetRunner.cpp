#include "telemetry/NetRunner.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/IHttpClient.h"
#include "services/ServiceAddresses.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteValuesSource.h"

namespace ZephNetWork {

LONGARM_COMPONENT(NetRunner)

namespace {

constexpr int kTimeoutMs = 5000;
// Remote configuration and records are small; a longer answer is refused by the client.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

// Waits for one request without blocking the frame; the client calls back on the main thread.
struct Pending {
    std::optional<Platform::HttpResponse> response;
};

// Sends `request` with the sender's limits (5 s, a small answer, the services' CA file); an empty address (no
// service configured) fails at once without the client.
std::shared_ptr<Pending> StartRequest(Platform::HttpRequest request) {
    request.totalTimeoutMs = kTimeoutMs;
    request.maxResponseBytes = kMaxAnswerBytes;
    request.caFile = Platform::Settings::GetString("servicesCaFile", "");
    auto pending = std::make_shared<Pending>();
    if (request.url.empty()) {
        Platform::HttpResponse r;
        r.failure = Platform::HttpResponse::Failure::InvalidRequest;
        r.error = "no services address is set";
        pending->response = std::move(r);
        return pending;
    }
    Platform::IHttpClient::Current().Send(
        std::move(request), [pending](Platform::HttpResponse r) { pending->response = std::move(r); });
    return pending;
}

// One warning line for a failed request: the address (keys hidden) and what went wrong; a request that
// had no address names only that.
std::string FailureLine(const std::string& url, const std::string& error) {
    return url.empty() ? error : RedactedAddress(url) + ": " + error;
}

}  // namespace

std::string RemoteServiceBase() {
    std::string base = Platform::Settings::GetString("remoteServiceUrl", "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

const char* NetRunner::EnvironmentName(Evironment e) {
    return e == Evironment::DEV ? "DEV" : "RELEASED";
}

void NetRunner::Awake() {
    Vantor_PersistentSingleton::Awake();
    if (_instance.Get() != this) return;
    InstallRemoteValuesSource();
    accessKey = Platform::Settings::GetString("accessKey", "");
    accessKeyAndroid = Platform::Settings::GetString("accessKeyAndroid", "");
    if (Platform::Settings::GetString("servicesEnvironment", "RELEASED") == "DEV")
        eviroment = Evironment::DEV;
    _gameUris.clear();
    for (const std::string& entry : Platform::Settings::GetStringList("loggingAddresses")) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        _gameUris[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
}

void NetRunner::Start() {
    accessKey = accessKeyAndroid;
    const auto it = _gameUris.find(Platform::DeviceInfo::ApplicationId());
    const std::string address = it == _gameUris.end() ? std::string() : it->second;
    Platform::Log::Info("Start Connect With: " + RedactedAddress(address));
    NetManager::Instance().Start(address);
}

std::string NetRunner::RemoteConfigAddress(const std::string& _keyValue) const {
    using Assets::Larkspan::Script::ServiceAddresses;
    const std::string base = RemoteServiceBase();
    if (base.empty()) return "";  // no remote service configured: the request fails with one line
    std::string url = base + "/api/remote_config.jsp?player_id=" +
                      ServiceAddresses::PercentEncode(Platform::DeviceInfo::DeviceId());
    if (!_keyValue.empty()) url += "&key=" + ServiceAddresses::PercentEncode(_keyValue);
    url += std::string("&environment=") + EnvironmentName(eviroment);
    return url;
}

void NetRunner::LoadEvent(const std::string& _keyValue, WebCallback _callbackSuccess,
                          WebCallback _callbackError) {
    const std::string url = RemoteConfigAddress(_keyValue);
    Platform::Log::Info("_url: " + url);
    try {
        StartRoutine(IEGet(url, std::move(_callbackSuccess), std::move(_callbackError)));
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
}

void NetRunner::Get(const std::string& _url, WebCallback _callbackSuccess, WebCallback _callbackFail) {
    StartRoutine(IEGet(_url, std::move(_callbackSuccess), std::move(_callbackFail)));
}

void NetRunner::Send(const std::string& _uri, const std::string& _data, bool _isRequireKey,
                     WebCallback _callbackSuccess) {
    StartRoutine(IESend(_uri, _data, _isRequireKey, std::move(_callbackSuccess)));
}

Platform::Routine NetRunner::IESend(std::string uri, std::string data, bool requireKey, WebCallback success) {
    Platform::HttpRequest request;
    request.method = "POST";
    request.url = uri;
    request.body = std::move(data);
    request.headers = {{"Accept", "text/json"}, {"Content-Type", "application/json"}};
    request.chunked = true;
    if (requireKey) request.headers.emplace_back("access-key", accessKey);
    auto pending = StartRequest(std::move(request));
    // The condition holds a plain pointer: the frame keeps `pending` alive while it waits.
    co_await Platform::WaitUntil{[p = pending.get()] { return p->response.has_value(); }};
    const Platform::HttpResponse& www = *pending->response;
    if (www.NetworkError()) {
        // No failure callback is ever given to a post; the record is dropped.
        Platform::Log::Warn(FailureLine(uri, www.error));
        co_return;
    }
    if (success) success(www);
    Platform::Log::Info("Response-Send: " + www.body + " ");
}

Platform::Routine NetRunner::IEGet(std::string url, WebCallback success, WebCallback fail) {
    Platform::HttpRequest request;
    request.url = url;
    request.headers = {{"access-key", accessKey}};
    auto pending = StartRequest(std::move(request));
    // The condition holds a plain pointer: the frame keeps `pending` alive while it waits.
    co_await Platform::WaitUntil{[p = pending.get()] { return p->response.has_value(); }};
    const Platform::HttpResponse& www = *pending->response;
    if (!www.ok) {
        if (fail) fail(www);
        Platform::Log::Warn(FailureLine(url, www.error));
        co_return;
    }
    if (success) success(www);
    Platform::Log::Info("Response-Get: " + www.body + " ");
}

}  // namespace ZephNetWork
