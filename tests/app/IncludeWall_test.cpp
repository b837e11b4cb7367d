// The include checker itself must catch a game file that includes SDL.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Runs the include checker script on a small made-up source tree, which must pass while it keeps
// the layering and fail once a file breaks it. The helper returns the shell's status, where zero
// means the tree was accepted, and a bad file is deleted before the next is written so that every
// failure has a single cause.
static int RunChecker(const fs::path& root) {
    std::string cmd =
        "bash " LONGARM_SOURCE_DIR "/tools/check_includes.sh '" + root.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(IncludeWall, CatchesGameCodeIncludingALibraryAndPlatformIncludingGame) {
    fs::path root = fs::temp_directory_path() / ("wall-" + std::to_string(::getpid()));
    fs::create_directories(root / "src/rope");
    fs::create_directories(root / "src/platform/core");
    std::ofstream(root / "src/rope/Rope.cpp") << "#include \"platform/core/Vector.h\"\n#include <vector>\n";
    std::ofstream(root / "src/platform/core/A.h") << "#pragma once\n#include <string>\n";
    // Without this pass, the failures below would prove nothing.
    EXPECT_EQ(RunChecker(root), 0);

    std::ofstream(root / "src/rope/Bad.cpp") << "#include <SDL.h>\n";
    EXPECT_NE(RunChecker(root), 0);
    fs::remove(root / "src/rope/Bad.cpp");

    std::ofstream(root / "src/platform/core/B.cpp") << "#include \"rope/Rope.h\"\n";
    EXPECT_NE(RunChecker(root), 0);
    fs::remove(root / "src/platform/core/B.cpp");

    std::ofstream(root / "src/platform/core/C.h") << "#include <box2d/box2d.h>\n";
    EXPECT_NE(RunChecker(root), 0);
    fs::remove_all(root);
}
