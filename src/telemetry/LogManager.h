#pragma once
// Static entry points that build one logging record each from game values and send it.

#include <string>

#include "telemetry/CSMessage.h"

class LogManager {
  public:
    LogManager() = delete;

    // difficulty and status as their value names in lower case ("normal", "pass", "failafterpassed").
    static void LogLevel(int level, ZephNetWork::LevelDifficulty difficulty, int duration,
                         ZephNetWork::PassLevelStatus status, const std::string& where);
    // type keeps its capitals ("RewardedVideo"); the ad identifiers are empty.
    static void LogAds(ZephNetWork::AdsType type, const std::string& adWhere, int level);
    // flowType and itemType in lower case; itemId empty.
    static void LogResource(const std::string& flowType, const std::string& itemType,
                            const std::string& currency, int amount, int level);

    // The records themselves, as the entry points above fill them (tests read them back).
    static ZephNetWork::CSLevelLog LevelRecord(int level, ZephNetWork::LevelDifficulty difficulty,
                                               int duration, ZephNetWork::PassLevelStatus status,
                                               const std::string& where);
    static ZephNetWork::CSAdLog AdRecord(ZephNetWork::AdsType type, const std::string& adWhere, int level);
    static ZephNetWork::CSResourceLog ResourceRecord(const std::string& flowType, const std::string& itemType,
                                                     const std::string& currency, int amount, int level);
};
