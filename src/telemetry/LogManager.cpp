#include "telemetry/LogManager.h"

namespace {
// ASCII lower case: the value names and the resource kinds are ASCII words.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace

using namespace ZephNetWork;

CSLevelLog LogManager::LevelRecord(int level, LevelDifficulty difficulty, int duration,
                                   PassLevelStatus status, const std::string& where) {
    CSLevelLog r;
    r.level = level;
    r.difficulty = Lower(Name(difficulty));
    r.duration = duration;
    r.status = Lower(Name(status));
    r.where = where;
    return r;
}

CSAdLog LogManager::AdRecord(AdsType type, const std::string& adWhere, int level) {
    CSAdLog r;
    r.type = Name(type);
    r.adWhere = adWhere;
    r.level = level;
    return r;
}

CSResourceLog LogManager::ResourceRecord(const std::string& flowType, const std::string& itemType,
                                         const std::string& currency, int amount, int level) {
    CSResourceLog r;
    r.flowType = Lower(flowType);
    r.itemType = Lower(itemType);
    r.currency = currency;
    r.amount = amount;
    r.level = level;
    return r;
}

void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                          const std::string& where) {
    LevelRecord(level, difficulty, duration, status, where).Send(false);
}

void LogManager::LogAds(AdsType type, const std::string& adWhere, int level) {
    AdRecord(type, adWhere, level).Send(false);
}

void LogManager::LogResource(const std::string& flowType, const std::string& itemType,
                             const std::string& currency, int amount, int level) {
    ResourceRecord(flowType, itemType, currency, amount, level).Send(false);
}
