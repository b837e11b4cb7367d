#pragma once
// The telemetry sender's plain half: the logging address and the device facts every record carries; turns
// records into JSON and hands them to NetRunner; starts the remote-configuration request and announces a new
// configuration through OnCallback.

#include <functional>
#include <map>
#include <string>

#include "platform/net/HttpResponse.h"

namespace ZephNetWork {

class CSMessage;

class NetManager {
  public:
    using OnCallbackSuccessful = std::function<void()>;

    // The one sender, made on first use; Destroy forgets it (the next Instance makes a new one).
    static NetManager& Instance();
    static void Destroy();

    // OnCallback: raised after a new remote configuration has been stored. Add returns an id for Remove.
    static int AddOnCallback(OnCallbackSuccessful handler);
    static void RemoveOnCallback(int id);

    std::string uri;  // the logging address
    std::string platform = "PC";
    std::string version = "1.0";
    std::string country = "EN";

    // Once, by NetRunner at its start: the logging address, the device facts, then LoadRemoteConfig("").
    void Start(const std::string& uri);
    void LoadRemoteConfig(const std::string& _keyValue);
    // Posts a record to the logging address without the access-key header.
    void Send(CSMessage& message);
    // Posts a record to another address; `_isRequired` adds the access-key header.
    void Send(const std::string& _url, bool _isRequired, CSMessage& message);
    // Posts a CSNotifyUser record to the user-registration address with the access-key header.
    void SendNotifyUser();
    // remote service + "/api/user.jsp"
    static std::string urlNotifyUser();

    // The remote answer's handlers (NetRunner calls them with the finished GET).
    void CallbackSuccess(const Platform::HttpResponse& www);
    void CallbackFail(const Platform::HttpResponse& www);

  private:
    NetManager() = default;
    static std::map<int, OnCallbackSuccessful>& Handlers();
};

// An address fit for a log line: the value of every apikey/key query part replaced by "***".
std::string RedactedAddress(const std::string& url);

}  // namespace ZephNetWork
