#pragma once
// The telemetry sender's component half: the access key and the logging-address table, and the HTTP
// requests run as routines of the game loop (one attempt, 5 s, no retry).

#include <functional>
#include <map>
#include <string>

#include "platform/core/Fields.h"
#include "platform/net/HttpResponse.h"
#include "telemetry/Vantor_PersistentSingleton.h"

namespace ZephNetWork {

enum class Evironment { RELEASED = 0, DEV = 1 };

class NetRunner : public ZephSDK::Singleton::Vantor_PersistentSingleton<NetRunner> {
  public:
    static constexpr const char* kTypeName = "NetRunner";
    using WebCallback = std::function<void(const Platform::HttpResponse& www)>;

    // Settings, never code: "accessKey", "accessKeyAndroid", "servicesEnvironment" (RELEASED or DEV),
    // "loggingAddresses" (entries "<application id>=<logging address>").
    std::string accessKey;
    std::string accessKeyAndroid;
    Evironment eviroment = Evironment::RELEASED;

    void Awake() override;
    void Start() override;
    void Fields(Platform::FieldVisitor& f) override { f("eviroment", eviroment); }

    // Application identifier -> logging address, read from the settings when the component is created.
    std::map<std::string, std::string> _gameUris;

    // GET of the remote-configuration address for this device, `_keyValue` and the environment.
    void LoadEvent(const std::string& _keyValue, WebCallback _callbackSuccess, WebCallback _callbackError);
    void Get(const std::string& _url, WebCallback _callbackSuccess, WebCallback _callbackFail);
    void Send(const std::string& _uri, const std::string& _data, bool _isRequireKey,
              WebCallback _callbackSuccess);

    // remote service + "/api/remote_config.jsp?player_id=..[&key=..]&environment=.."
    std::string RemoteConfigAddress(const std::string& _keyValue) const;
    static const char* EnvironmentName(Evironment e);

  private:
    Platform::Routine IESend(std::string uri, std::string data, bool requireKey, WebCallback success);
    Platform::Routine IEGet(std::string url, WebCallback success, WebCallback fail);
};

// The remote service's base address (setting "remoteServiceUrl", e.g. "https://127.0.0.1:8443"), without a
// trailing '/'; "" when unset.
std::string RemoteServiceBase();

}  // namespace ZephNetWork
