/*
 * Turns the program's arguments into an Options value, or into an exit code when there is nothing
 * to run. ParseCommandLine ties the switches to a local Options, lets CLI11 parse and range-check
 * the values, and copies the result to the caller only after a full success. The window size takes
 * a detour: ParseSize serves first as the check during the parse and afterwards as the conversion
 * into width and height.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>

#include "BuildInfo.h"
#include "platform/localization/Localization.h"

namespace App {

bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    // Each side must hold one to five characters, which also keeps std::stoi below from
    // overflowing. For 540x1260 the x is at index 3, leaving 8 - 3 - 1 = 4 characters for the
    // height.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 5 || text.size() - x - 1 > 5)
        return false;
    auto number = [](const std::string& digits, int& out) {
        // std::stoi alone would accept a sign, leading spaces or trailing letters, so text with
        // anything but digits is turned away first.
        if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(digits);
        return out >= 64 && out <= 8192;
    };
    // Locals take the numbers first, so a good width with a bad height, as in 540x20, changes
    // neither output.
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

std::optional<int> ParseCommandLine(const std::vector<std::string>& args, Options& options, std::ostream& out,
                                    std::ostream& err) {
    Options parsed;
    CLI::App app{"longarm: stretch the thief's arm round the walls to the reward, and never touch a guard.",
                 "longarm"};
    app.set_version_flag("--version", std::string("longarm ") + LONGARM_VERSION,
                         "Print the version and exit");
    app.add_flag("--headless", parsed.headless,
                 "Run without a window (software rendering, for tests and bots)");
    app.add_option("--frames", parsed.frames, "Quit after N frames")
        ->type_name("N")
        ->check(CLI::Range(1LL, 1000000000LL));
    app.add_option("--screenshot", parsed.screenshot,
                   "Write the last frame as a PNG to FILE (works headless)")
        ->type_name("FILE");
    app.add_option("--data-dir", parsed.dataDir,
                   "Keep preferences and the log in DIR (default: the per-user data folder)")
        ->type_name("DIR");
    app.add_option("--level", parsed.level, "Start level N (SceneMap N) directly")
        ->type_name("N")
        ->check(CLI::Range(1, 100000));
    app.add_option("--scene", parsed.scene, "Play the level scene FILE")->type_name("FILE");
    std::string codes;
    for (const std::string& code : Platform::Localization::InterfaceCodes())
        codes += (codes.empty() ? "" : ", ") + code;
    app.add_option("--lang", parsed.lang,
                   "Interface language for this run (" + codes + "); the settings' choice stays stored")
        ->type_name("CODE")
        ->check(CLI::IsMember(Platform::Localization::InterfaceCodes()));
    app.add_option("--record", parsed.record,
                   "Record the level's pointer input to FILE (with --level or --scene)")
        ->type_name("FILE");
    app.add_option("--replay", parsed.replay,
                   "Play back the input recorded in FILE with fixed steps; prints win, lose or none")
        ->type_name("FILE");

    std::string size;
    app.add_option("--size", size,
                   "Window size WxH in points (headless: the canvas in pixels), any shape; "
                   "the layout fits shapes from 9:21 to 3:4")
        ->type_name("WxH")
        ->check(
            [](const std::string& text) -> std::string {
                int w = 0, h = 0;
                return ParseSize(text, w, h) ? "" : "expects WxH, each 64 to 8192 (e.g. 540x1260)";
            },
            "WxH");
    app.add_flag("--skip-loading", parsed.skipLoading,
                 "Close the start-up loading screen at once instead of after its 10-second fill");

    std::vector<std::string> rest;
    // Stops before index 0, the program's name, and copes with an empty list. {longarm, --frames,
    // 5} becomes {5, --frames}.
    for (size_t i = args.size(); i > 1; --i) rest.push_back(args[i - 1]);  // CLI11 takes them reversed
    try {
        // Help and version requests arrive as exceptions derived from CLI::ParseError, so their
        // handlers have to stand before the general one; after it they would end as errors with
        // code 2.
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // The error is promised as one line, so line breaks inside the message become spaces.
        std::replace(message.begin(), message.end(), '\n', ' ');
        while (!message.empty() && message.back() == ' ') message.pop_back();
        err << "longarm: " << message << " (see --help)\n";
        return 2;
    }
    // The check has already accepted this text, so the result needs no test here.
    if (!size.empty()) ParseSize(size, parsed.width, parsed.height);
    options = parsed;
    return std::nullopt;
}

std::vector<std::string> UnavailableOptions(const Options& /*options*/) {
    std::vector<std::string> names;
    return names;
}

}  // namespace App
