// The start-up table: it reads top to bottom, and a task that fails ends the start there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Startup.h"

namespace fs = std::filesystem;

namespace {

// Walks the table in order and collects the names passed so far. A wait for a later, misspelt or
// own name fails, which also rules out cycles.
TEST(Startup, EveryTaskWaitsOnlyForTasksAboveIt) {
    std::set<std::string> above;
    for (const App::StartupTask& task : App::StartupTasks()) {
        SCOPED_TRACE(task.name);
        EXPECT_TRUE(task.run);
        EXPECT_FALSE(std::string(task.thread).empty());
        for (const char* wait : task.waitsFor) EXPECT_TRUE(above.count(wait)) << "waits for " << wait;
        // The insertion reports false for a name already present; it follows the wait check so
        // that a task cannot satisfy its own wait.
        EXPECT_TRUE(above.insert(task.name).second) << "named twice";
    }
    EXPECT_TRUE(above.count("data folder") && above.count("window") && above.count("interface language"));
}

TEST(Startup, AnUnusableDataFolderEndsTheStartBeforeAnythingElse) {
    const fs::path dir = fs::temp_directory_path() / ("longarm-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    App::Options options;
    options.headless = true;
    // A regular file stands where the folder should be, so it cannot serve as one.
    options.dataDir = (dir / "file").string();
    App::Replay replay;
    App::GameLoop loop(options);
    App::StartupContext context{options, replay, loop, {}};
    std::string error;
    EXPECT_FALSE(App::RunStartup(context, error));
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
    // The window still being closed shows that the start stopped before opening it.
    EXPECT_FALSE(loop.display().IsOpen());
    fs::remove_all(dir);
}

}  // namespace
