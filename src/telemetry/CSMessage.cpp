/*
 * Fills the logging records and turns them into JSON. Some records copy the device facts from
 * NetManager when constructed; the caller sets the rest and calls Send, which hands the record
 * back to NetManager. Each Fields override calls the base first and then lists its own members,
 * and ToJson walks that list, so one writer serves all record types.
 */
#include "telemetry/CSMessage.h"

#include <chrono>
#include <stdexcept>

#include "platform/data/JsonUtility.h"
#include "platform/device/DeviceInfo.h"
#include "telemetry/NetManager.h"

namespace ZephNetWork {

const char* Name(AdsType type) {
    return type == AdsType::Interstitial ? "Interstitial" : "RewardedVideo";
}

const char* Name(LevelDifficulty difficulty) {
    switch (difficulty) {
        case LevelDifficulty::Easy:
            return "Easy";
        case LevelDifficulty::Normal:
            return "Normal";
        case LevelDifficulty::Hard:
            return "Hard";
        case LevelDifficulty::Hell:
            return "Hell";
        case LevelDifficulty::God:
            return "God";
    }
    // Reached only by a value outside the enum, for instance one cast from a number. The switch
    // has no default, so compilers that warn about unhandled enumerators can point at a new one.
    return "Normal";
}

const char* Name(PassLevelStatus status) {
    switch (status) {
        case PassLevelStatus::Fail:
            return "Fail";
        case PassLevelStatus::Pass:
            return "Pass";
        case PassLevelStatus::FailAfterPassed:
            return "FailAfterPassed";
        case PassLevelStatus::Repass:
            return "Repass";
    }
    return "Fail";
}

std::int64_t CSMessage::ClientTimeNow() {
    using namespace std::chrono;
    const std::int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Shifts UTC to the local wall clock: an offset of 120 minutes adds 7,200,000 ms, so 12:00 UTC
    // is recorded as 14:00.
    return utcMs + static_cast<std::int64_t>(Platform::DeviceInfo::TimeZoneOffsetMinutes()) * 60000;
}

std::string CSMessage::ToJson() {
    // Fields is virtual, so the lambda reaches the most derived record's list.
    return Platform::JsonUtility::ToJson([this](Platform::FieldVisitor& f) { Fields(f); });
}

void CSMessage::Send(bool /*isImportant*/) {
    NetManager::Instance().Send(*this);
}

void CSMessage::Send(const std::string& _url, bool _isRequiredHeader) {
    NetManager::Instance().Send(_url, _isRequiredHeader, *this);
}

namespace {
// A template because the records that use it have these members by name but share no base that
// declares them. The values are copied at construction, so NetManager must have them by then;
// later changes do not reach an existing record.
template <class R>
void CopyDeviceFacts(R& r) {
    const NetManager& net = NetManager::Instance();
    r.country = net.country;
    r.version = net.version;
    r.platform = net.platform;
}
}  // namespace

CSLevelLog::CSLevelLog() {
    CopyDeviceFacts(*this);
}

void CSLevelLog::Fields(Platform::FieldVisitor& f) {
    // The base call stays first to keep clientTime the first key; the order of the calls after it
    // is the key order in the JSON.
    CSMessage::Fields(f);
    f("level", level);
    f("difficulty", difficulty);
    f("duration", duration);
    f("status", status);
    f("where", where);
    f("country", country);
    f("version", version);
    f("platform", platform);
}

CSAdLog::CSAdLog() {
    CopyDeviceFacts(*this);
}

void CSAdLog::Fields(Platform::FieldVisitor& f) {
    CSMessage::Fields(f);
    f("sessionId", sessionId);
    f("type", type);
    f("adId", adId);
    f("adSource", adSource);
    f("adName", adName);
    f("adWhere", adWhere);
    f("level", level);
    f("country", country);
    f("version", version);
    f("platform", platform);
}

CSResourceLog::CSResourceLog() {
    CopyDeviceFacts(*this);
}

void CSResourceLog::Fields(Platform::FieldVisitor& f) {
    CSMessage::Fields(f);
    f("flowType", flowType);
    f("itemType", itemType);
    f("itemId", itemId);
    f("currency", currency);
    f("amount", amount);
    f("level", level);
    f("country", country);
    f("version", version);
    f("platform", platform);
}

void CSLoadGameLog::Fields(Platform::FieldVisitor& f) {
    CSMessage::Fields(f);
    f("timeLoadGame", timeLoadGame);
    f("level", level);
}

void CSUpdateAdLog::Fields(Platform::FieldVisitor& f) {
    CSMessage::Fields(f);
    f("sessionId", sessionId);
    f("status", status);
}

}  // namespace ZephNetWork

std::string CSNotifyUser::GetEvent() const {
    // Code that handles records through IMessage must not ask this one for its event name;
    // TypeName still works.
    throw std::logic_error("CSNotifyUser has no event name");
}

// No constructor fills version, platform and country here, so whoever makes the record sets them,
// or they are written empty.
void CSNotifyUser::Fields(Platform::FieldVisitor& f) {
    CSMessage::Fields(f);
    f("request_id", request_id);
    f("player_id", player_id);
    f("player_name", player_name);
    f("version", version);
    f("platform", platform);
    f("country", country);
    f("timezone", timezone);
}
