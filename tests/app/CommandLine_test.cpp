// The game's command line: what runs, what exits 0 and what is a usage error (exit 2, one line).
#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine.h"

namespace {

// All that one parse leaves behind, so a test can check the exit code, the options and both
// streams together. An empty `code` means the game goes on to run.
struct Parsed {
    std::optional<int> code;
    App::Options options;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    // The parser expects the program name first, as in argv; adding it here lets the cases list
    // only what a player types.
    args.insert(args.begin(), "longarm");
    Parsed p;
    std::ostringstream out, err;
    p.code = App::ParseCommandLine(args, p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, ExitCodesAndOutputStreams) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> code;  // nullopt: the game runs
        bool printsOut;
        bool printsErr;
    };
    // Accepted and refused forms sit side by side to pin the limits: "ko" passes but "KO" does
    // not, while the size separator may be "x" or "X". The 20-digit frame count is too big even
    // for 64 bits, so it checks that overflow is refused and not wrapped. An option given last
    // without its value is an error too.
    const Case cases[] = {
        {{}, std::nullopt, false, false},
        {{"--headless", "--frames", "3"}, std::nullopt, false, false},
        {{"--help"}, 0, true, false},
        {{"-h"}, 0, true, false},
        {{"--version"}, 0, true, false},
        {{"--bogus"}, 2, false, true},
        {{"stray"}, 2, false, true},
        {{"--frames", "-1"}, 2, false, true},
        {{"--frames", "0"}, 2, false, true},
        {{"--frames", "abc"}, 2, false, true},
        {{"--frames", "1.5"}, 2, false, true},
        {{"--frames"}, 2, false, true},
        {{"--frames", "99999999999999999999"}, 2, false, true},
        {{"--level", "0"}, 2, false, true},
        {{"--screenshot"}, 2, false, true},
        {{"--headless", "--headless=maybe"}, 2, false, true},
        {{"--lang", "ko"}, std::nullopt, false, false},
        {{"--lang", "es"}, std::nullopt, false, false},
        {{"--lang", "xx"}, 2, false, true},
        {{"--lang", "KO"}, 2, false, true},
        {{"--lang", ""}, 2, false, true},
        {{"--lang"}, 2, false, true},
        {{"--size", "540x1260"}, std::nullopt, false, false},
        {{"--size", "1000X750"}, std::nullopt, false, false},
        {{"--size", "540"}, 2, false, true},
        {{"--size", "x960"}, 2, false, true},
        {{"--size", "540x"}, 2, false, true},
        {{"--size", "-540x960"}, 2, false, true},
        {{"--size", "63x960"}, 2, false, true},
        {{"--size", "540x9000"}, 2, false, true},
        {{"--size", "540x96000000000"}, 2, false, true},
        {{"--size", "5 40x960"}, 2, false, true},
        {{"--size"}, 2, false, true},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Names the failing row in the test output; the first row has no arguments and shows as an
        // empty trace.
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        Parsed p = Parse(c.args);
        EXPECT_EQ(p.code, c.code);
        // Compared in both directions, so text on the wrong stream fails as surely as missing
        // text.
        EXPECT_EQ(!p.out.empty(), c.printsOut) << p.out;
        EXPECT_EQ(!p.err.empty(), c.printsErr) << p.err;
        if (c.printsErr) {
            // One line, naming the program, ending in a newline.
            EXPECT_EQ(p.err.rfind("longarm: ", 0), 0u) << p.err;
            // Together with the check on the last character, this proves that the single newline
            // ends the message and does not split it.
            EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
            EXPECT_EQ(p.err.back(), '\n');
        }
    }
}

// Gives each option that takes a value a different one, so a value stored in the wrong field shows
// up. The size is split at its "x": 450x1050 must give width 450 and height 1050.
TEST(CommandLine, CarriesEveryValue) {
    Parsed p =
        Parse({"--headless", "--frames", "12",      "--screenshot",   "out.png", "--data-dir", "/tmp/x",
               "--level",    "7",        "--scene", "a.json",         "--lang",  "vi",         "--record",
               "r.txt",      "--replay", "p.txt",   "--skip-loading", "--size",  "450x1050"});
    // Stops here on a refused line, since the field checks below would only add noise to the real
    // error.
    ASSERT_EQ(p.code, std::nullopt) << p.err;
    const App::Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.scene, "a.json");
    EXPECT_EQ(o.lang, "vi");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.replay, "p.txt");
    EXPECT_TRUE(o.skipLoading);
    EXPECT_EQ(o.width, 450);
    EXPECT_EQ(o.height, 1050);
    EXPECT_TRUE(App::UnavailableOptions(o).empty());
}

TEST(CommandLine, DefaultsRunAWindowUntilClosed) {
    Parsed p = Parse({});
    ASSERT_EQ(p.code, std::nullopt);
    EXPECT_FALSE(p.options.headless);
    // Zero stands for "no limit given" and cannot be confused with a typed value, because
    // `--frames 0` is refused above. The zero width and height work the same way, as a typed 63 is
    // already too small.
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_TRUE(p.options.screenshot.empty());
    EXPECT_TRUE(p.options.dataDir.empty());
    EXPECT_FALSE(p.options.skipLoading);
    EXPECT_EQ(p.options.width, 0);
    EXPECT_EQ(p.options.height, 0);
    EXPECT_TRUE(App::UnavailableOptions(p.options).empty());
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheGame) {
    Parsed help = Parse({"--help"});
    // The list is kept by hand: a new option is checked only once its name is added here.
    for (const char* name :
         {"--help", "--version", "--headless", "--frames", "--screenshot", "--data-dir", "--level", "--scene",
          "--lang", "--record", "--replay", "--skip-loading", "--size"}) {
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
    }
    Parsed version = Parse({"--version"});
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(version.out.rfind("longarm ", 0), 0u) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

// The valid `--frames 9` comes before the bad option on purpose: the old 5 survives only if
// nothing is written until the whole line is accepted. The parser is called directly because the
// Parse helper always begins with fresh options.
TEST(CommandLine, AFailedParseLeavesTheOptionsAlone) {
    App::Options options;
    options.frames = 5;
    std::ostringstream out, err;
    auto code = App::ParseCommandLine({"longarm", "--frames", "9", "--bogus"}, options, out, err);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(options.frames, 5);
}

}  // namespace
