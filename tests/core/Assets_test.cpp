// Reading a file the player names: a folder given as a file says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"

namespace fs = std::filesystem;

// Builds a temporary tree and asks for a folder through both readers, by full path and by a path
// under the assets root, expecting a failed result whose error names the cause.
TEST(Assets, AFolderGivenAsAFileSaysItIsAFolder) {
    // mkdtemp overwrites the six X's in place, so pattern holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "longarm-assets-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "scenes" / "inner");
    std::ofstream(dir / "scenes" / "a.json") << "{}";

    Platform::AssetData folder = Platform::Assets::ReadUserFile(dir.string());
    EXPECT_FALSE(folder);
    EXPECT_NE(folder.error.find("is a folder"), std::string::npos) << folder.error;
    EXPECT_EQ(folder.error.find("too large"), std::string::npos) << folder.error;

    Platform::Assets::SetRoot(dir.string() + "/");
    Platform::AssetData asset = Platform::Assets::Read("scenes/inner");
    EXPECT_FALSE(asset);
    EXPECT_NE(asset.error.find("is a folder"), std::string::npos) << asset.error;
    // A file beside the folder reads, so the failure above isn't a wrong root.
    EXPECT_TRUE(Platform::Assets::Read("scenes/a.json"));
    // The root is set statically and would outlast this test.
    Platform::Assets::SetRoot("");
    fs::remove_all(dir);
}
