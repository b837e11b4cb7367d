// The include checker itself: an allow-list that catches a game file including anything but the standard
// library, platform/ facades and game headers, and a platform facade header including a library.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Returns the raw status of std::system, which is 0 only if the script ran and exited with 0. Any
// other value means a refusal or a script that could not run, so each test first expects 0 from an
// acceptable tree. The path stands between single quotes and must not contain one.
static int RunChecker(const fs::path& root) {
    std::string cmd =
        "bash " LONGARM_SOURCE_DIR "/tools/check_includes.sh '" + root.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(IncludeWall, CatchesGameCodeIncludingALibraryAndPlatformIncludingGame) {
    // The process id keeps simultaneous runs out of each other's tree, and the different prefixes
    // keep the two tests apart.
    fs::path root = fs::temp_directory_path() / ("wall-" + std::to_string(::getpid()));
    fs::create_directories(root / "src/rope");
    fs::create_directories(root / "src/platform/core");
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // script reads it.
    std::ofstream(root / "src/rope/Rope.cpp") << "#include \"platform/core/Vector.h\"\n#include <vector>\n";
    std::ofstream(root / "src/platform/core/A.h") << "#pragma once\n#include <string>\n";
    // With this tree accepted, a later non-zero status comes down to the one file added since.
    EXPECT_EQ(RunChecker(root), 0);

    std::ofstream(root / "src/rope/Bad.cpp") << "#include <SDL.h>\n";
    EXPECT_NE(RunChecker(root), 0);
    // Left in place, this file would make the next check fail whatever the next file holds.
    fs::remove(root / "src/rope/Bad.cpp");

    std::ofstream(root / "src/platform/core/B.cpp") << "#include \"rope/Rope.h\"\n";
    EXPECT_NE(RunChecker(root), 0);
    fs::remove(root / "src/platform/core/B.cpp");

    std::ofstream(root / "src/platform/core/C.h") << "#include <box2d/box2d.h>\n";
    EXPECT_NE(RunChecker(root), 0);
    fs::remove_all(root);
}

TEST(IncludeWall, AllowsOnlyWhatItLists) {
    fs::path root = fs::temp_directory_path() / ("wall-list-" + std::to_string(::getpid()));
    fs::create_directories(root / "src/rope");
    fs::create_directories(root / "src/level");
    fs::create_directories(root / "src/platform/core/backend");
    std::ofstream(root / "src/level/Map.h") << "#pragma once\n#include \"rope/Rope.h\"\n#include <cstdint>\n";
    // The same include is refused in src/rope by the test above; here it has to pass because the
    // header lies under backend.
    std::ofstream(root / "src/platform/core/backend/Sdl.h") << "#pragma once\n#include <SDL.h>\n";
    EXPECT_EQ(RunChecker(root), 0)
        << "another game folder's header, the standard library, a backend's library";
    struct Case {
        const char* file;
        const char* include;
    } cases[] = {
        {"src/rope/A.cpp", "<unistd.h>"},                       // a system header, in no ban list
        {"src/rope/A.cpp", "\"platform/core/backend/Sdl.h\""},  // a backend, not a facade
        {"src/rope/A.cpp", "<TargetConditionals.h>"},
        {"src/platform/core/Facade.h", "<unistd.h>"},  // a facade header with a library's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.include);
        std::ofstream(root / c.file) << "#include " << c.include << "\n";
        // A non-fatal check, so after a failure the file is still removed and the remaining cases
        // start from the accepted tree.
        EXPECT_NE(RunChecker(root), 0);
        fs::remove(root / c.file);
    }
    fs::remove_all(root);
}
