// The logging records: wire form (keys in order, clientTime first, no whitespace), the LogManager values and
// the clientTime rule.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

#include "TelemetryFixture.h"
#include "telemetry/CSMessage.h"
#include "telemetry/LogManager.h"

namespace TelemetryTest {
namespace {

using namespace ZephNetWork;

// The keys of a JSON object in the order written.
std::vector<std::string> Keys(const std::string& json) {
    std::vector<std::string> keys;
    // ordered_json keeps keys as they stand in the text. The plain nlohmann::json sorts them, so a
    // record written in the wrong order would still pass.
    const auto object = nlohmann::ordered_json::parse(json);
    for (auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// The text after the clientTime value, so that a fixed expectation can be compared.
std::string AfterClientTime(const std::string& json) {
    const size_t comma = json.find(',');
    // The cut relies on clientTime coming first and its value holding no comma. The result starts
    // with that comma; a record with no further key gives just the closing brace.
    return comma == std::string::npos ? "}" : json.substr(comma);
}

class Records : public TelemetryFixture {};

TEST_F(Records, EachKindWritesItsKeysInTheWrittenOrder) {
    CSLevelLog level;
    CSAdLog ad;
    CSResourceLog resource;
    CSLoadGameLog load;
    CSUpdateAdLog update;
    CSNotifyUser notify;
    // The table points at the local records above, so that one loop can call ToJson and TypeName
    // through the base class.
    const std::vector<std::pair<CSMessage*, std::vector<std::string>>> table = {
        {&level,
         {"clientTime", "level", "difficulty", "duration", "status", "where", "country", "version",
          "platform"}},
        {&ad,
         {"clientTime", "sessionId", "type", "adId", "adSource", "adName", "adWhere", "level", "country",
          "version", "platform"}},
        {&resource,
         {"clientTime", "flowType", "itemType", "itemId", "currency", "amount", "level", "country", "version",
          "platform"}},
        {&load, {"clientTime", "timeLoadGame", "level"}},
        {&update, {"clientTime", "sessionId", "status"}},
        {&notify,
         {"clientTime", "request_id", "player_id", "player_name", "version", "platform", "country",
          "timezone"}},
    };
    for (const auto& [record, keys] : table) {
        const std::string json = record->ToJson();
        EXPECT_EQ(Keys(json), keys) << record->TypeName();
        // This searches values as well as separators. It holds because the records are
        // default-constructed; a value such as a name with a space would trip it.
        EXPECT_EQ(json.find(' '), std::string::npos) << json;
    }
    EXPECT_EQ(level.GetEvent(), "cs_level_log");
    EXPECT_EQ(ad.GetEvent(), "cs_ad_log");
    EXPECT_EQ(resource.GetEvent(), "cs_resource_log");
    EXPECT_EQ(load.GetEvent(), "cs_load_game_log");
    EXPECT_EQ(update.GetEvent(), "cs_update_ad_log");
    // The user record has no event name, and asking for one throws instead of returning an empty
    // text.
    EXPECT_THROW(notify.GetEvent(), std::logic_error);
}

TEST_F(Records, AWinOfLevelSevenAfter23point6SecondsAndTheDefaultsBeforeTheSenderStarts) {
    // The map controller passes whole seconds (23.6 s played is 23).
    CSLevelLog r = LogManager::LevelRecord(7, LevelDifficulty::Normal, static_cast<int>(23.6),
                                           PassLevelStatus::Pass, "storyMode");
    // No sender was started in this test, so country, version and platform are the defaults.
    // Comparing raw text also fixes that numbers are written without quotes and that Normal
    // becomes "normal".
    EXPECT_EQ(AfterClientTime(r.ToJson()),
              R"(,"level":7,"difficulty":"normal","duration":23,"status":"pass","where":"storyMode",)"
              R"("country":"EN","version":"1.0","platform":"PC"})");
    EXPECT_EQ(
        LogManager::LevelRecord(1, LevelDifficulty::God, 0, PassLevelStatus::FailAfterPassed, "x").status,
        "failafterpassed");
    CSAdLog a = LogManager::AdRecord(AdsType::RewardedVideo, "Reward_PanelGameplay_Hint", 3);
    // Unlike difficulty and status, the ad type keeps its capitals. Fields that AdRecord is not
    // given are written as empty texts and not left out.
    EXPECT_EQ(
        AfterClientTime(a.ToJson()),
        R"(,"sessionId":"","type":"RewardedVideo","adId":"","adSource":"","adName":"",)"
        R"("adWhere":"Reward_PanelGameplay_Hint","level":3,"country":"EN","version":"1.0","platform":"PC"})");
    CSResourceLog res = LogManager::ResourceRecord("Earn", "Coin", "Gold", 5, 2);
    // Flow and item type are lowered ("Earn" to "earn"), while the currency keeps its case.
    EXPECT_EQ(res.flowType, "earn");
    EXPECT_EQ(res.itemType, "coin");
    EXPECT_EQ(res.currency, "Gold");
}

TEST_F(Records, ClientTimeIsTheLocalWallClockCountedAsUtc) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the setenv calls below may invalidate the pointer from getenv.
    // Afterwards `old` is only tested for null.
    const std::string saved = old ? old : "";
    // Gives the distance in milliseconds between ClientTimeNow and true UTC in the given zone.
    // Without tzset the new TZ might not reach the local time functions.
    auto at = [](const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        const auto utc = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        return CSMessage::ClientTimeNow() - utc;
    };
    const std::int64_t utc = at("UTC0");
    // POSIX zone texts count hours west of Greenwich as positive, so "IST-5:30" lies east of it
    // and "EST5" west.
    const std::int64_t india = at("IST-5:30");
    const std::int64_t newYork = at("EST5");
    // TZ belongs to the whole process, so it is put back for later tests. An unset variable is
    // unset again, since an empty TZ is not the same as none.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    // A few milliseconds pass between the two clock reads.
    EXPECT_NEAR(static_cast<double>(utc), 0.0, 50.0);
    // 330 minutes of 60000 ms are 19,800,000 ms ahead of UTC; New York below is 18,000,000 ms
    // behind.
    EXPECT_NEAR(static_cast<double>(india), 330.0 * 60000.0, 50.0);
    EXPECT_NEAR(static_cast<double>(newYork), -300.0 * 60000.0, 50.0);
}

}  // namespace
}  // namespace TelemetryTest
