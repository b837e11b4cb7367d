#pragma once
// The maker's remote configuration: the record of tuning values, its parser, and the current record kept in
// the preference store between runs.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "telemetry/CSMessage.h"

struct DataRemote {
    int Ads_IndexShowAds = 1;
    int Ads_LevelStartAds = 1;
    int Ads_TimeAutoShow = 0;
    int Ads_TimeAutoShow_RewardPlayer1 = 30;
    int Ads_TimeAutoShow_RewardPlayer3 = 50;
    int Ads_TimeAutoShow_RewardPlayer5 = 70;
    bool Push_Adr_isOpenShow = false;
    std::string Push_Adr_linkIcon;
    std::string Push_Adr_linkGame;
    std::string Push_Adr_nameGame;
    int Push_indexShow = 2;
    int Rate_indexShow = 2;
    bool Push_Ios_isOpenShow = false;
    std::string Push_Ios_linkIcon;
    std::string Push_Ios_linkGame;
    std::string Push_Ios_nameGame;
    int Push_levelStartShow = 2;
    int Rate_levelStartShow = 3;
    float Version_Adr = 1.0f;
    float Version_Ios = 1.0f;
    int IOS_Ads_TimeAutoShow = 1;
    int IOS_Ads_IndexShowAds = 1;
    int IOS_Ads_LevelStartAds = 1;
    int IOS_Push_indexShow = 1;
    int IOS_Push_levelStartShow = 1;
    int IOS_Ads_TimeAutoShow_RewardPlayer1 = 30;
    int IOS_Ads_TimeAutoShow_RewardPlayer3 = 50;
    int IOS_Ads_TimeAutoShow_RewardPlayer5 = 70;
    float RefreshRateNativeAd = 10.0f;

    void Fields(Platform::FieldVisitor& f);
};

struct RemoteConfigData {
    std::string code;
    std::string msg;
    DataRemote data;

    void Fields(Platform::FieldVisitor& f) {
        f("code", code);
        f("msg", msg);
        f("data", data);
    }
    std::string ToJson();
    // Reads an answer of the remote service: keys it lacks keep their defaults, unknown keys and values of
    // the wrong type are ignored. False with `error` when the text is over 64 KiB, not JSON, nested deeper
    // than 64, or has no "data" object.
    static bool Parse(std::string_view text, RemoteConfigData& out, std::string& error);
};

// A record of the logging vocabulary that is never sent: it carries a parsed remote answer.
class CSRemoteConfig : public ZephNetWork::CSMessage {
  public:
    RemoteConfigData remoteConfigData;

    std::string GetEvent() const override { return "cs_remote_config"; }
    const char* TypeName() const override { return "CSRemoteConfig"; }
    // Parses `_json`, keeps it and makes it the current configuration (stored). False, with one line and
    // nothing changed, when the answer is not usable.
    bool OnData(const std::string& _json);
};

class RemoteConfigManager {
  public:
    RemoteConfigManager() = delete;
    static constexpr const char* REMOTE_CONFIG_KEY = "sc_remote_config";

    // The current record: on first read the stored one, else (nothing stored, or a stored text that does
    // not parse) a record of defaults whose JSON text is stored at once.
    static const RemoteConfigData& Config();
    // Makes `value` current and stores its JSON text.
    static void SetConfig(const RemoteConfigData& value);
    // Forgets the current record (tests; the next read takes the stored one again).
    static void Forget();

  private:
    static std::optional<RemoteConfigData>& _remoteConfigData();
};
