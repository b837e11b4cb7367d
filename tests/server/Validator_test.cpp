// The server's record check: the six kinds pass, anything else is refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "Validator.h"

namespace {

using Services::Record;
using Services::ValidateRecord;

// Passes request bodies as raw text to ValidateRecord and checks the verdict, the reason given and
// the fields filled in. One table pairs accepted bodies with the kind they must be recognised as,
// and another pairs refused bodies with a piece of the expected reason. The last test sends a
// third table through ValidateRecord and ValidateRecordFully and requires equal results. This
// level record is used by both the first test and the last.
const char* kLevel =
    R"({"clientTime":1798982613798,"level":7,"difficulty":"normal","duration":23,"status":"pass",)"
    R"("where":"storyMode","country":"EN","version":"1.0","platform":"PC"})";

TEST(Validator, TheSixKindsPassAndKeepWhatTheDashboardReads) {
    // The kind is worked out from the keys, as no body names it. Empty strings count as present,
    // and 1234567890123 for timeLoadGame needs more than 32 bits, so that field must not be
    // narrowed to an int.
    const std::vector<std::pair<std::string, std::string>> good = {
        {kLevel, "cs_level_log"},
        {R"({"clientTime":1,"sessionId":"","type":"RewardedVideo","adId":"","adSource":"","adName":"",)"
         R"("adWhere":"Reward_PanelGameplay_Hint","level":3,"country":"EN","version":"1.0","platform":"PC"})",
         "cs_ad_log"},
        {R"({"clientTime":1,"flowType":"earn","itemType":"coin","itemId":"","currency":"Gold","amount":5,)"
         R"("level":2,"country":"EN","version":"1.0","platform":"PC"})",
         "cs_resource_log"},
        {R"({"clientTime":1,"timeLoadGame":1234567890123,"level":2})", "cs_load_game_log"},
        {R"({"clientTime":1,"sessionId":"s","status":"ok"})", "cs_update_ad_log"},
        {R"({"clientTime":1,"request_id":"1abc","player_id":"abc","player_name":"abc","version":"1.0",)"
         R"("platform":"linux","country":"EN","timezone":"Europe/Berlin"})",
         "cs_notify_user"},
    };
    for (const auto& [body, kind] : good) {
        // Fresh for each body, so a kind left from the one before cannot make a failure look like
        // a pass.
        Record r;
        std::string error;
        ASSERT_TRUE(ValidateRecord(body, r, error)) << body << ": " << error;
        EXPECT_EQ(r.kind, kind);
    }
    // The loop compares only the kind, so the level record is checked once more for its values: 7,
    // 23, "pass" and "storyMode".
    Record r;
    std::string error;
    ASSERT_TRUE(ValidateRecord(kLevel, r, error));
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.duration, 23);
    EXPECT_EQ(r.status, "pass");
    EXPECT_EQ(r.where, "storyMode");
}

TEST(Validator, AnythingElseIsRefused) {
    std::string deep;
    // The brackets are never closed, yet the reason must be the depth and not broken JSON, so the
    // depth has to be noticed before the end of the text is reached.
    for (int i = 0; i < 5000; ++i) deep += '[';
    // Each body breaks one rule. 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits,
    // so it must be refused, not stored as level 0. One extra key is enough to match no kind, and
    // the bytes ff fe are not valid UTF-8, which counts as not JSON.
    const std::vector<std::pair<std::string, const char*>> bad = {
        {"", "not JSON"},
        {"{\"clientTime\":1,", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {deep, "nested too deep"},
        {std::string(20000, ' ') + "{}", "over"},
        {R"({"clientTime":1,"sessionId":"s"})", "none of the known kinds"},
        {R"({"clientTime":1,"sessionId":"s","status":"ok","extra":1})", "none of the known kinds"},
        {R"({"clientTime":"1","sessionId":"s","status":"ok"})", "wrong type"},
        {R"({"clientTime":1,"timeLoadGame":1,"level":4294967296})", "wrong type"},
        {R"({"clientTime":1,"timeLoadGame":1.5,"level":1})", "wrong type"},
        {R"({"clientTime":1,"sessionId":")" + std::string(300, 'x') + R"(","status":"ok"})",
         "wrong type or size"},
        {"{\"clientTime\":1,\"sessionId\":\"\xff\xfe\",\"status\":\"ok\"}", "not JSON"},
    };
    for (const auto& [body, reason] : bad) {
        Record r;
        std::string error;
        // Shortened because one body is over 20000 characters long and would flood the output.
        EXPECT_FALSE(ValidateRecord(body, r, error)) << body.substr(0, 60);
        // Looks for a fragment, so the wording around it may change without breaking the table.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// The quick path for common records must decide and store exactly what the general parser does.
TEST(Validator, TheQuickPathAgreesWithTheFullParse) {
    // Made a std::string because the padded entry below joins text to it with +, which two plain
    // character pointers cannot do.
    const std::string level = kLevel;
    // No verdicts are listed, only agreement is tested; a body with a known answer belongs in one
    // of the tables above. Limits come in pairs, one value on each side: 9223372036854775807 and
    // ...808 for 64 bits, -2147483648 and 2147483648 for the level, and 256 and 257 characters for
    // a string.
    const std::vector<std::string> bodies = {
        level,
        " \t\n" + level + "\r\n ",
        R"({ "clientTime" : 1 , "sessionId" : "s" , "status" : "ok" })",
        R"({"status":"ok","sessionId":"s","clientTime":-12})",   // another order is kept as sent
        R"({"clientTime":1,"sessionId":"a\"b","status":"ok"})",  // escapes: the full parse
        R"({"clientTime":1,"sessionId":"\u00e9\/","status":"ok"})",
        "{\"clientTime\":1,\"sessionId\":\"caf\xc3\xa9\",\"status\":\"ok\"}",
        R"({"clientTime":-0,"sessionId":"s","status":"ok"})",
        R"({"clientTime":007,"sessionId":"s","status":"ok"})",
        R"({"clientTime":1e3,"sessionId":"s","status":"ok"})",
        R"({"clientTime":1.0,"sessionId":"s","status":"ok"})",
        R"({"clientTime":9223372036854775807,"sessionId":"s","status":"ok"})",
        R"({"clientTime":9223372036854775808,"sessionId":"s","status":"ok"})",
        R"({"clientTime":123456789012345678,"timeLoadGame":-123456789012345678,"level":-2147483648})",
        R"({"clientTime":1,"timeLoadGame":1,"level":2147483648})",
        R"({"clientTime":1,"sessionId":"s","status":"ok","status":"ok"})",  // a key twice
        R"({"clientTime":1,"sessionId":"s","sessionId":"t"})",
        R"({"clientTime":1,"sessionId":"s","status":true})",
        R"({"clientTime":1,"sessionId":"s","status":null})",
        R"({"clientTime":1,"sessionId":"s","status":{"a":1}})",
        R"({"clientTime":1,"sessionId":"s","status":"ok"},)",
        R"({"clientTime":1,"sessionId":"s","status":"ok"}{})",
        R"({"clientTime":1,"sessionId":"s","status":"ok",})",
        R"({"clientTime":1,"sessionId":"s","status":"ok")",
        R"({"clientTime":1,"sessionId":")" + std::string(256, 'x') + R"(","status":"ok"})",
        R"({"clientTime":1,"sessionId":")" + std::string(257, 'x') + R"(","status":"ok"})",
        "{\"clientTime\":1,\"sessionId\":\"tab\there\",\"status\":\"ok\"}",
        "{}",
        "",
    };
    for (const std::string& body : bodies) {
        Record quick, full;
        std::string quickError, fullError;
        const bool ok = ValidateRecord(body, quick, quickError);
        // Stops at the first differing verdict, since comparing the fields of an accepted and a
        // refused record would only add noise.
        ASSERT_EQ(ok, Services::ValidateRecordFully(body, full, fullError)) << body;
        EXPECT_EQ(quickError, fullError) << body;
        EXPECT_EQ(quick.kind, full.kind) << body;
        // Compared as text, so spacing, key order and the spelling of numbers must come out the
        // same on both paths.
        EXPECT_EQ(quick.json, full.json) << body;
        EXPECT_EQ(quick.clientTime, full.clientTime) << body;
        EXPECT_EQ(quick.level, full.level) << body;
        EXPECT_EQ(quick.status, full.status) << body;
        EXPECT_EQ(quick.where, full.where) << body;
        EXPECT_EQ(quick.playerId, full.playerId) << body;
    }
    Record r;
    std::string error;
    ASSERT_TRUE(ValidateRecord(R"({"status":"ok","sessionId":"s","clientTime":-12})", r, error));
    // Equal results could still both be reordered, so this pins the exact text: status stays first
    // and clientTime last.
    EXPECT_EQ(r.json, R"({"status":"ok","sessionId":"s","clientTime":-12})");
    EXPECT_EQ(r.clientTime, -12);
}

}  // namespace
