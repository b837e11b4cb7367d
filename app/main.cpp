// The game program: parses the command line and runs the frame loop (window or headless).
#include <SDL.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameLoop.h"
#include "Replay.h"
#include "Startup.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/Prefs.h"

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
    App::GameLoop loop(options);
    App::StartupContext startup{options, replay, loop, {}};
    std::string error;
    const bool started = App::RunStartup(startup, error);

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
    // Requests still in flight (a level record sent as the game quits) get a moment to reach the services;
    // nothing is retried or kept for later.
    if (auto* http = dynamic_cast<Platform::HttpClient*>(&Platform::IHttpClient::Current())) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            http->DeliverCompleted();
        }
    }
    loop.Stop();
    Platform::Prefs::Install(nullptr);  // closes prefs.db
    SDL_Quit();
    return code;
}
