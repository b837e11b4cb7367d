// The replay file: what a well-formed one holds, that writing and reading it loses nothing, and that a bad or
// foreign file is refused with one line that says where and why.
#include <gtest/gtest.h>

#include <string>

#include "level/InputReplay.h"

using Assets::Larkspan::Script::InputReplay;
using Assets::Larkspan::Script::ReplayEvent;

namespace {

const std::string kGood =
    "longarm-replay 1\n"
    "version 0.1.0\n"
    "level 7\n"
    "step 0.016666666666666666\n"
    "area 1080 1920\n"
    "events\n"
    "0 down 307.199982 1708.80005\n"
    "1 drag 318.5 1690.25\n"
    "1 drag 320 1688\n"
    "9 up 320 1688\n"
    "end 40\n"
    "result lose\n";

}  // namespace

TEST(ReplayFile, ReadsEveryPart) {
    InputReplay r;
    std::string error;
    ASSERT_TRUE(InputReplay::Parse(kGood, r, error)) << error;
    EXPECT_EQ(r.version, "0.1.0");
    EXPECT_EQ(r.level, 7);
    EXPECT_TRUE(r.scene.empty());
    // This comparison allows a tiny rounding difference; the exact round trip of a step is checked
    // in the next test.
    EXPECT_DOUBLE_EQ(r.step, 1.0 / 60.0);
    EXPECT_EQ(r.areaHeight, 1920.0f);
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[1].type, ReplayEvent::Type::drag);
    // Two drags share frame 1, so equal frame numbers are allowed; only a step back is refused.
    EXPECT_EQ(r.events[1].frame, 1);
    EXPECT_EQ(r.events[1].position.y, 1690.25f);
    EXPECT_EQ(r.events[3].type, ReplayEvent::Type::up);
    EXPECT_EQ(r.endFrame, 40);
    EXPECT_EQ(r.result, "lose");
    EXPECT_EQ(r.LevelName(), "level 7");
}

TEST(ReplayFile, WritingAndReadingKeepsEveryValueExactly) {
    InputReplay r;
    r.version = "9.9.9-dev";
    r.scene = "my levels/SceneMap 40.json";  // spaces survive
    r.step = 1.0 / 50.0;
    r.areaWidth = 1080.0f;
    r.areaHeight = 2340.0f;
    // Values such as 0.1f and 1/3 have no exact short decimal form, so a writer that printed too
    // few digits would fail here. The last two events share frame 5, which also shows that their
    // order is kept.
    r.events = {{0, ReplayEvent::Type::down, {0.1f, 1.0f / 3.0f}},
                {5, ReplayEvent::Type::drag, {123.456789f, -0.0000123f}},
                {5, ReplayEvent::Type::up, {1079.99988f, 2339.5f}}};
    r.endFrame = 77;
    r.result = "win";
    InputReplay back;
    std::string error;
    ASSERT_TRUE(InputReplay::Parse(r.Write(), back, error)) << error;
    EXPECT_EQ(back.version, r.version);
    EXPECT_EQ(back.scene, r.scene);
    // A replay names either a level or a scene; with a scene the level stays 0.
    EXPECT_EQ(back.level, 0);
    EXPECT_EQ(back.step, r.step);
    EXPECT_EQ(back.areaHeight, r.areaHeight);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.events[i].frame, r.events[i].frame);
        EXPECT_EQ(back.events[i].type, r.events[i].type);
        EXPECT_EQ(back.events[i].position, r.events[i].position);  // bit for bit
    }
    EXPECT_EQ(back.endFrame, 77);
    EXPECT_EQ(back.result, "win");
}

TEST(ReplayFile, BadFilesAreRefusedWithOneLineNamingTheFault) {
    // Changes only the first match, in its own copy of the text. If `from` is not found the text
    // comes back unchanged, and the case then fails at EXPECT_FALSE because kGood parses.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string says;
    } cases[] = {
        {"", "empty file"},
        {"PK\x03\x04 not a replay at all", "line 1: not a longarm replay"},
        {"{\"events\": []}\n", "line 1: not a longarm replay"},
        {replace(kGood, "version 0.1.0\n", ""), "no version"},
        {replace(kGood, "level 7\n", ""), "no level or scene"},
        {replace(kGood, "level 7\n", "level 7\nscene a.json\n"), "line 4: the level is named twice"},
        {replace(kGood, "level 7", "level -3"), "line 3: bad level '-3'"},
        {replace(kGood, "step 0.016666666666666666", "step 0"), "line 4: bad step '0'"},
        {replace(kGood, "step 0.016666666666666666", "step nan"), "line 4: bad step"},
        {replace(kGood, "step 0.016666666666666666", "step 1e-300"), "line 4: bad step"},
        {replace(kGood, "area 1080 1920", "area 1080"), "line 5: bad area"},
        {replace(kGood, "1 drag 320 1688", "0 drag 320 1688"), "line 9: frames go backwards"},
        {replace(kGood, "1 drag 318.5", "1 tap 318.5"), "line 8: unknown event 'tap'"},
        {replace(kGood, "1688\n9 up", "inf\n9 up"), "line 9: bad position"},
        {replace(kGood, "1688\n9 up", "1e30\n9 up"), "line 9: bad position"},
        {replace(kGood, "9 up 320 1688", "9 up 320"), "line 10: expected"},
        {replace(kGood, "end 40", "end 3"), "line 11: end frame before the last event"},
        {replace(kGood, "end 40\n", ""), "line 11: expected"},
        {replace(kGood, "result lose", "result maybe"), "line 12: bad result 'maybe'"},
        {replace(kGood, "area 1080 1920", "colour red"), "line 5: unknown key 'colour'"},
        {replace(kGood, "events\n", "events\nevents\n"), "line 7: expected"},
        {kGood + std::string(5000, 'x'), "line 13: line too long"},
        {replace(kGood, "end 40", "end 216001"),
         "line 11: end frame 216001 is beyond the limit of 216000 frames"},
        {replace(kGood, "9 up", "216001 up"), "line 10: frame 216001 is beyond the limit of 216000 frames"},
        {replace(kGood, "end 40", "end 10000000"), "line 11: end frame 10000000 is beyond the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        InputReplay r;
        // A marker that no case contains: if Parse stored the level it had read before it met a
        // later fault, this would change to 7.
        r.level = 99;
        std::string error;
        EXPECT_FALSE(InputReplay::Parse(c.text, r, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(r.level, 99);  // left unchanged
    }
}
