#include "telemetry/RemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/data/JsonUtility.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
}

void DataRemote::Fields(Platform::FieldVisitor& f) {
    f("Ads_IndexShowAds", Ads_IndexShowAds);
    f("Ads_LevelStartAds", Ads_LevelStartAds);
    f("Ads_TimeAutoShow", Ads_TimeAutoShow);
    f("Ads_TimeAutoShow_RewardPlayer1", Ads_TimeAutoShow_RewardPlayer1);
    f("Ads_TimeAutoShow_RewardPlayer3", Ads_TimeAutoShow_RewardPlayer3);
    f("Ads_TimeAutoShow_RewardPlayer5", Ads_TimeAutoShow_RewardPlayer5);
    f("Push_Adr_isOpenShow", Push_Adr_isOpenShow);
    f("Push_Adr_linkIcon", Push_Adr_linkIcon);
    f("Push_Adr_linkGame", Push_Adr_linkGame);
    f("Push_Adr_nameGame", Push_Adr_nameGame);
    f("Push_indexShow", Push_indexShow);
    f("Rate_indexShow", Rate_indexShow);
    f("Push_Ios_isOpenShow", Push_Ios_isOpenShow);
    f("Push_Ios_linkIcon", Push_Ios_linkIcon);
    f("Push_Ios_linkGame", Push_Ios_linkGame);
    f("Push_Ios_nameGame", Push_Ios_nameGame);
    f("Push_levelStartShow", Push_levelStartShow);
    f("Rate_levelStartShow", Rate_levelStartShow);
    f("Version_Adr", Version_Adr);
    f("Version_Ios", Version_Ios);
    f("IOS_Ads_TimeAutoShow", IOS_Ads_TimeAutoShow);
    f("IOS_Ads_IndexShowAds", IOS_Ads_IndexShowAds);
    f("IOS_Ads_LevelStartAds", IOS_Ads_LevelStartAds);
    f("IOS_Push_indexShow", IOS_Push_indexShow);
    f("IOS_Push_levelStartShow", IOS_Push_levelStartShow);
    f("IOS_Ads_TimeAutoShow_RewardPlayer1", IOS_Ads_TimeAutoShow_RewardPlayer1);
    f("IOS_Ads_TimeAutoShow_RewardPlayer3", IOS_Ads_TimeAutoShow_RewardPlayer3);
    f("IOS_Ads_TimeAutoShow_RewardPlayer5", IOS_Ads_TimeAutoShow_RewardPlayer5);
    f("RefreshRateNativeAd", RefreshRateNativeAd);
}

std::string RemoteConfigData::ToJson() {
    return Platform::JsonUtility::ToJson([this](Platform::FieldVisitor& f) { Fields(f); });
}

bool RemoteConfigData::Parse(std::string_view text, RemoteConfigData& out, std::string& error) {
    // "data" must be an object: an answer without it would otherwise replace the values with defaults.
    struct DataProbe {
        bool found = false;
        void Fields(Platform::FieldVisitor& f) {
            struct Marker {
                bool* found;
                void Fields(Platform::FieldVisitor&) { *found = true; }
            } marker{&found};
            f("data", marker);
        }
    } probe;
    RemoteConfigData parsed;
    if (!Platform::JsonUtility::FromJsonOverwrite(
            text,
            [&](Platform::FieldVisitor& f) {
                probe.Fields(f);
                parsed.Fields(f);
            },
            error, kMaxAnswerBytes))
        return false;
    if (!probe.found) {
        error = "the answer has no \"data\" object";
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool CSRemoteConfig::OnData(const std::string& _json) {
    std::string error;
    RemoteConfigData parsed;
    if (!RemoteConfigData::Parse(_json, parsed, error)) {
        Platform::Log::Warn("remote configuration ignored: " + error);
        return false;
    }
    remoteConfigData = parsed;
    RemoteConfigManager::SetConfig(remoteConfigData);
    return true;
}

std::optional<RemoteConfigData>& RemoteConfigManager::_remoteConfigData() {
    static std::optional<RemoteConfigData> current;
    return current;
}

const RemoteConfigData& RemoteConfigManager::Config() {
    auto& current = _remoteConfigData();
    if (current) return *current;
    if (Platform::Prefs::HasKey(REMOTE_CONFIG_KEY)) {
        RemoteConfigData stored;
        std::string error;
        if (RemoteConfigData::Parse(Platform::Prefs::GetString(REMOTE_CONFIG_KEY), stored, error)) {
            current = std::move(stored);
            return *current;
        }
        Platform::Log::Warn("stored remote configuration unreadable (" + error + "); defaults used");
    }
    current = RemoteConfigData{};
    Platform::Prefs::SetString(REMOTE_CONFIG_KEY, current->ToJson());
    return *current;
}

void RemoteConfigManager::SetConfig(const RemoteConfigData& value) {
    _remoteConfigData() = value;
    Platform::Prefs::SetString(REMOTE_CONFIG_KEY, _remoteConfigData()->ToJson());
}

void RemoteConfigManager::Forget() {
    _remoteConfigData().reset();
}
