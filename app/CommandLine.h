#pragma once
// The game program's options and their parser (--help, --version, --headless, --frames, ...).

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool headless = false;      // no window: dummy video driver and the software renderer
    long long frames = 0;       // quit after this many frames; 0 runs until the window closes
    std::string screenshot;     // PNG of the last frame, written after it is drawn
    std::string dataDir;        // where preferences and the log live; empty: the platform's per-user folder
    std::optional<int> level;   // level to start directly (SceneMap N)
    std::string scene;          // level scene file to play
    std::string lang;           // interface language code for this run (en, vi, pt, es, fr, de, it, ko)
    std::string record;         // file to record the level's pointer input to
    std::string replay;         // recorded input to play back
    bool skipLoading = false;   // the start-up loading screen closes at once (benches, tests)
    int width = 0, height = 0;  // --size: window points (headless: canvas pixels); 0 keeps the default
};

// Parses argv (argv[0] is the program). Returns std::nullopt when the game should run, otherwise the
// exit code: 0 after --help or --version (printed to out), 2 after a one-line error printed to err.
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, Options& options, std::ostream& out,
                                    std::ostream& err);

// Reads "WxH" (each 64 to 8192 digits-only); false leaves width and height unchanged.
bool ParseSize(const std::string& text, int& width, int& height);

// The names of the given options that the program accepts but cannot act on yet ("--level", ...).
std::vector<std::string> UnavailableOptions(const Options& options);

}  // namespace App
