#include "Startup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "DataDir.h"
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

namespace App {
namespace {

namespace Log = Platform::Log;

bool DataFolder(StartupContext& c, std::string& error) {
    bool readOnly = false;
    if (!PrepareDataDir(c.options.dataDir, c.dataDir, readOnly, error)) return false;
    if (Log::OpenFile(c.dataDir + "longarm.log")) return true;
    if (!readOnly) {
        error = "data folder '" + c.dataDir + "' is not usable: cannot write longarm.log";
        return false;
    }
    // A read-only medium: the log stays on stderr, and the store opens what it can read and keeps
    // every change in memory, with the on-screen notice that progress is not being saved.
    Log::Warn("data folder '" + c.dataDir + "' is read-only: the stored progress plays, nothing is saved");
    return true;
}

// A folder that passed the checks above but still cannot hold the database gets one log line from the
// store and an in-memory stand-in: the game still runs.
bool Preferences(StartupContext& c, std::string&) {
    Platform::Prefs::OpenDataDirInBackground(c.dataDir);
    return true;
}

bool TranslationTables(StartupContext&, std::string&) {
    Platform::Localization::ReadTablesInBackground();
    return true;
}

// Project settings (physics layers, ad keys, hosts), with the player's own file in the data folder over them.
bool ProjectSettings(StartupContext& c, std::string&) {
    Platform::Settings::Load(c.dataDir);
    return true;
}

// A recording and its replay play the same fresh profile, which keeps nothing, and count the internet as
// reachable, so that the offline pop-up cannot come in one run and not in the other.
bool ReplayProfile(StartupContext& c, std::string&) {
    if (!c.replay.Deterministic()) return true;
    Platform::Prefs::Install(nullptr);
    Platform::Reachability::SetInterfaceProbe([] { return true; });
    return true;
}

// The analytics and attribution stand-ins keep their events as JSON lines next to the preferences.
bool EventFiles(StartupContext& c, std::string&) {
    Platform::Analytics::OpenDataDir(c.dataDir);
    Platform::Attribution::OpenDataDir(c.dataDir);
    Log::Info(std::string("longarm ") + Game::Version() + (c.options.headless ? " (headless)" : "") +
              ", data folder " + c.dataDir);
    return true;
}

// Rasterised art kept between runs: later starts show their first screens without rasterising them.
bool RasterCache(StartupContext& c, std::string&) {
    const std::string cache = CacheDir();
    Platform::Renderer2D::Instance().SetRasterCache(cache.empty() ? "" : cache + "rasters/",
                                                    BakedRasterDir());
    // Through the environment, so that it outlasts every later read of the settings files.
    if (c.options.skipLoading) ::setenv(Platform::Settings::EnvName("skipLoading").c_str(), "true", 1);
    return true;
}

// Opening it has the main scene read and checked on a thread meanwhile.
bool Window(StartupContext& c, std::string& error) {
    c.loop.SetReplay(&c.replay);
    return c.loop.OpenDisplay(error);
}

// Its objects start in the first frame.
bool StartScene(StartupContext& c, std::string& error) {
    return c.loop.Start(error);
}

// The stored choice or the device's, then --lang for this run only.
bool InterfaceLanguage(StartupContext& c, std::string&) {
    Platform::Localization::Start();
    const std::string& lang = c.options.lang;
    if (lang.empty()) return true;
    std::string language = Platform::Localization::LanguageOfCode(lang).value_or("English");
    if (Platform::Localization::UseLanguageForRun(language))
        Log::Info("interface language for this run: " + language + " (--lang)");
    else
        Log::Warn("--lang " + lang + ": no translation table for " + language);
    return true;
}

}  // namespace

const std::vector<StartupTask>& StartupTasks() {
    static const std::vector<StartupTask> tasks = {
        {"data folder", "frame", {}, DataFolder},
        {"preferences", "prefs.db opening thread", {"data folder"}, Preferences},
        {"translation tables", "table reading thread", {}, TranslationTables},
        {"project settings", "frame", {"data folder"}, ProjectSettings},
        {"replay profile", "frame", {"preferences"}, ReplayProfile},
        {"event files", "frame", {"data folder", "project settings"}, EventFiles},
        {"raster cache", "frame", {}, RasterCache},
        {"window", "frame; the main scene is read on a thread", {"project settings"}, Window},
        {"start-up scene", "frame", {"window", "raster cache"}, StartScene},
        {"interface language",
         "frame",
         {"translation tables", "preferences", "start-up scene"},
         InterfaceLanguage},
    };
    return tasks;
}

bool RunStartup(StartupContext& context, std::string& error) {
    // One debug line with what each task took on the frame thread, to see where a slow start goes.
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point from, Clock::time_point to) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f ms",
                      std::chrono::duration<double, std::milli>(to - from).count());
        return std::string(text);
    };
    std::string timings;
    const Clock::time_point begin = Clock::now();
    Clock::time_point last = begin;
    for (const StartupTask& task : StartupTasks()) {
        if (!task.run(context, error)) return false;
        const Clock::time_point now = Clock::now();
        timings += std::string(timings.empty() ? "" : ", ") + task.name + " " + ms(last, now);
        last = now;
    }
    Log::Debug("start-up: " + timings + "; " + ms(begin, last) + " in all");
    return true;
}

}  // namespace App
