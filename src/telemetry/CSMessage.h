#pragma once
// The logging records: one small object per report, written as one JSON object (keys in field order,
// clientTime first) and posted by the sender.

#include <cstdint>
#include <string>

#include "platform/core/Fields.h"

namespace ZephNetWork {

enum class AdsType { RewardedVideo = 0, Interstitial = 1 };
enum class LevelDifficulty { Easy = 0, Normal = 1, Hard = 2, Hell = 3, God = 4 };
enum class PassLevelStatus { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };

const char* Name(AdsType type);
const char* Name(LevelDifficulty difficulty);
const char* Name(PassLevelStatus status);

class IMessage {
  public:
    virtual ~IMessage() = default;
    // The record's event name.
    virtual std::string GetEvent() const = 0;
};

class CSMessage : public IMessage {
  public:
    // Whole milliseconds from 1970-01-01 00:00 to the device's local date and time, the local wall clock
    // counted as if it were UTC; set when the record is made.
    std::int64_t clientTime = ClientTimeNow();

    // Every field in order, clientTime first (the JSON writer walks them).
    virtual void Fields(Platform::FieldVisitor& f) { f("clientTime", clientTime); }
    // The record's type name, for the sender's log lines.
    virtual const char* TypeName() const = 0;
    std::string ToJson();

    // Hands the record to NetManager::Instance().Send(*this); the flag has no effect.
    void Send(bool isImportant = false);
    // To another address, with the access-key header when `_isRequiredHeader`.
    void Send(const std::string& _url, bool _isRequiredHeader);

    static std::int64_t ClientTimeNow();

  protected:
    CSMessage() = default;
};

class CSLevelLog : public CSMessage {
  public:
    int level = 0;
    std::string difficulty;
    int duration = 0;
    std::string status;
    std::string where;
    std::string country, version, platform;

    CSLevelLog();
    std::string GetEvent() const override { return "cs_level_log"; }
    const char* TypeName() const override { return "CSLevelLog"; }
    void Fields(Platform::FieldVisitor& f) override;
};

class CSAdLog : public CSMessage {
  public:
    std::string sessionId, type, adId, adSource, adName, adWhere;
    int level = 0;
    std::string country, version, platform;

    CSAdLog();
    std::string GetEvent() const override { return "cs_ad_log"; }
    const char* TypeName() const override { return "CSAdLog"; }
    void Fields(Platform::FieldVisitor& f) override;
};

class CSResourceLog : public CSMessage {
  public:
    std::string flowType, itemType, itemId, currency;
    int amount = 0;
    int level = 0;
    std::string country, version, platform;

    CSResourceLog();
    std::string GetEvent() const override { return "cs_resource_log"; }
    const char* TypeName() const override { return "CSResourceLog"; }
    void Fields(Platform::FieldVisitor& f) override;
};

class CSLoadGameLog : public CSMessage {
  public:
    std::int64_t timeLoadGame = 0;
    int level = 0;

    std::string GetEvent() const override { return "cs_load_game_log"; }
    const char* TypeName() const override { return "CSLoadGameLog"; }
    void Fields(Platform::FieldVisitor& f) override;
};

class CSUpdateAdLog : public CSMessage {
  public:
    std::string sessionId, status;

    std::string GetEvent() const override { return "cs_update_ad_log"; }
    const char* TypeName() const override { return "CSUpdateAdLog"; }
    void Fields(Platform::FieldVisitor& f) override;
};

}  // namespace ZephNetWork

// The player registration record; it has no event name (GetEvent throws std::logic_error).
class CSNotifyUser : public ZephNetWork::CSMessage {
  public:
    std::string request_id, player_id, player_name, version, platform, country, timezone;

    std::string GetEvent() const override;
    const char* TypeName() const override { return "CSNotifyUser"; }
    void Fields(Platform::FieldVisitor& f) override;
};
