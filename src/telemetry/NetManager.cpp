#include "telemetry/NetManager.h"

#include <ctime>
#include <exception>
#include <memory>

#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "telemetry/CSMessage.h"
#include "telemetry/NetRunner.h"
#include "telemetry/RemoteConfig.h"

namespace ZephNetWork {
namespace {

std::unique_ptr<NetManager>& Slot() {
    static std::unique_ptr<NetManager> instance;
    return instance;
}

std::string Colored(const std::string& text) {
    return "<color=#0092cc>" + text + "</color>";
}

std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

}  // namespace

std::string RedactedAddress(const std::string& url) {
    std::string out = url;
    for (const char* name : {"apikey=", "key="}) {
        size_t at = 0;
        while ((at = out.find(name, at)) != std::string::npos) {
            const bool startsPart = at > 0 && (out[at - 1] == '?' || out[at - 1] == '&');
            at += std::string(name).size();
            if (!startsPart) continue;
            const size_t end = out.find_first_of("&#", at);
            out.replace(at, (end == std::string::npos ? out.size() : end) - at, "***");
        }
    }
    return out;
}

NetManager& NetManager::Instance() {
    if (!Slot()) Slot().reset(new NetManager());
    return *Slot();
}

void NetManager::Destroy() {
    Slot().reset();
}

std::map<int, NetManager::OnCallbackSuccessful>& NetManager::Handlers() {
    static std::map<int, OnCallbackSuccessful> handlers;
    return handlers;
}

int NetManager::AddOnCallback(OnCallbackSuccessful handler) {
    static int next = 1;
    Handlers()[next] = std::move(handler);
    return next++;
}

void NetManager::RemoveOnCallback(int id) {
    Handlers().erase(id);
}

std::string NetManager::urlNotifyUser() {
    const std::string base = RemoteServiceBase();
    return base.empty() ? std::string() : base + "/api/user.jsp";
}

void NetManager::Start(const std::string& address) {
    uri = address;
    version = Platform::DeviceInfo::ApplicationVersion();
    // The platform the game runs on, as the phones report it ("android"); the desktop says "linux".
    std::string name = Platform::DeviceInfo::PlatformName();
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    platform = name.empty() ? platform : name;
    // A device without a region keeps the default rather than sending an empty country.
    if (std::string region = Platform::DeviceInfo::Region(); !region.empty()) country = region;
    LoadRemoteConfig("");
}

void NetManager::LoadRemoteConfig(const std::string& _keyValue) {
    NetRunner::Instance().LoadEvent(
        _keyValue, [](const Platform::HttpResponse& www) { Instance().CallbackSuccess(www); },
        [](const Platform::HttpResponse& www) { Instance().CallbackFail(www); });
}

void NetManager::Send(CSMessage& message) {
    Send(uri, false, message);
}

void NetManager::Send(const std::string& _url, bool _isRequired, CSMessage& message) {
    const std::string json = message.ToJson();
    Platform::Log::Warn(Colored(LocalDateTime()));
    Platform::Log::Warn(Colored(message.TypeName()));
    Platform::Log::Warn(Colored(json));
    try {
        NetRunner::Instance().Send(_url, json, _isRequired, nullptr);
    } catch (const std::exception& e) {
        Platform::Log::Warn(Colored(std::string("Send --- Exception: ") + e.what()));
    }
}

void NetManager::SendNotifyUser() {
    const std::string id = Platform::DeviceInfo::DeviceId();
    CSNotifyUser record;
    record.request_id = std::to_string(CSMessage::ClientTimeNow()) + id;
    record.player_id = id;
    record.player_name = id;
    record.version = version;
    record.platform = platform;
    record.country = country;
    record.timezone = Platform::DeviceInfo::TimeZoneName();
    Send(urlNotifyUser(), true, record);
}

void NetManager::CallbackSuccess(const Platform::HttpResponse& www) {
    const std::string& text = www.body;
    if (text.empty() || text.find("data") == std::string::npos) return;
    Platform::Log::Info("---------------callback true: " + text);
    CSRemoteConfig config;
    if (!config.OnData(text)) return;  // a broken answer leaves the stored configuration in force
    auto handlers = Handlers();        // a handler may unsubscribe itself
    for (auto& [id, handler] : handlers)
        if (handler) handler();
}

void NetManager::CallbackFail(const Platform::HttpResponse& www) {
    // The GET routine writes the warning; this line only adds the answer.
    Platform::Log::Info("failed remote callback: " + www.body);
}

}  // namespace ZephNetWork
