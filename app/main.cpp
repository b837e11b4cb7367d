// The game program: parses the command line and runs the frame loop (window or headless).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DataDir.h"
#include "GameLoop.h"
#include "Replay.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer2D.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"

namespace Game {
const char* Version();
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    App::Options options;
    if (auto code = App::ParseCommandLine(args, options, std::cout, std::cerr)) return *code;
    std::vector<std::string> unavailable = App::UnavailableOptions(options);
    if (!unavailable.empty()) {
        std::fprintf(stderr, "longarm: %s is not available yet\n", unavailable.front().c_str());
        return 2;
    }
    // The level options; a bad or foreign replay is refused before anything is stored.
    App::Replay replay;
    std::string replayError;
    if (!replay.Prepare(options, replayError)) {
        std::fprintf(stderr, "longarm: %s\n", replayError.c_str());
        return 2;
    }

    SDL_SetHint(SDL_HINT_APP_NAME, "longarm");  // names the window's process and, later, the audio stream
    std::string dataDir, error;
    if (!App::PrepareDataDir(options.dataDir, dataDir, error)) {
        std::fprintf(stderr, "longarm: %s\n", error.c_str());
        return 1;
    }
    if (!Platform::Log::OpenFile(dataDir + "longarm.log")) {
        std::fprintf(stderr, "longarm: data folder '%s' is not usable: cannot write longarm.log\n",
                     dataDir.c_str());
        return 1;
    }
    // A folder that passed the checks above but still cannot hold the database gets one log line
    // from the store and an in-memory stand-in: the game still runs. It opens on a thread while the settings
    // load and the window opens; the interface language below is its first reader.
    Platform::Prefs::OpenDataDirInBackground(dataDir);
    // The translation tables too are read on a thread meanwhile; the language is chosen once the window is
    // open.
    Platform::Localization::ReadTablesInBackground();
    // Project settings (physics layers, ad keys, hosts), with the player's own file in the data folder over
    // them.
    Platform::Settings::Load(dataDir);
    // A recording and its replay play the same fresh profile, which keeps nothing, and count the internet as
    // reachable, so that the offline pop-up cannot come in one run and not in the other.
    if (replay.Deterministic()) {
        Platform::Prefs::Install(nullptr);
        Platform::Reachability::SetInterfaceProbe([] { return true; });
    }
    // The analytics and attribution stand-ins keep their events as JSON lines next to the preferences.
    Platform::Analytics::OpenDataDir(dataDir);
    Platform::Attribution::OpenDataDir(dataDir);
    Platform::Log::Info(std::string("longarm ") + Game::Version() + (options.headless ? " (headless)" : "") +
                        ", data folder " + dataDir);
    // Rasterised art kept between runs: later starts show their first screens without rasterising them.
    if (std::string cache = App::CacheDir(); !cache.empty())
        Platform::Renderer2D::Instance().SetRasterCache(cache + "rasters/");
    // Through the environment, so that it outlasts every later read of the settings files.
    if (options.skipLoading) ::setenv(Platform::Settings::EnvName("skipLoading").c_str(), "true", 1);

    App::GameLoop loop(options);
    loop.SetReplay(&replay);
    // The start-up scene loads first: it has the main scene read on a thread, which then runs while the
    // language is chosen. Its objects start in the first frame, with the language chosen.
    const bool started = loop.OpenDisplay(error) && loop.Start(error);
    // The interface language: the stored choice or the device's, then --lang for this run only.
    Platform::Localization::Start();
    if (!options.lang.empty()) {
        std::string language = Platform::Localization::LanguageOfCode(options.lang).value_or("English");
        if (Platform::Localization::UseLanguageForRun(language))
            Platform::Log::Info("interface language for this run: " + language + " (--lang)");
        else
            Platform::Log::Warn("--lang " + options.lang + ": no translation table for " + language);
    }

    int code = 1;
    if (started) {
        while (loop.Frame()) {
        }
        code = loop.exitCode();
        const int replayCode = replay.Finish();  // prints a replay's result
        if (code == 0) code = replayCode;
    } else {
        std::fprintf(stderr, "longarm: %s\n", error.c_str());
    }
    loop.Stop();
    Platform::Prefs::Install(nullptr);  // closes prefs.db
    SDL_Quit();
    return code;
}
