// The built game program, run headless in a temporary folder: exit codes, screenshot, data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("longarm-app-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game with these arguments (quoted by the caller where needed) from the temp folder.
    Result Run(const std::string& args, const std::string& env = "") {
        // The raster cache goes into the temp folder too, never into the user's own ~/.cache.
        std::string cmd = "cd '" + dir_.string() + "' && XDG_CACHE_HOME='" + (dir_ / "cache").string() +
                          "' " + env + " '" + program_.string() + "' " + args +
                          " >out.txt 2>err.txt </dev/null";
        int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(dir_ / "out.txt");
        r.err = ReadFile(dir_ / "err.txt");
        return r;
    }

    fs::path dir_;
    fs::path program_ = fs::path(LONGARM_BINARY_DIR) / "longarm";
};

// The big-endian 32-bit number at `at` (PNG header fields).
unsigned Be32(const std::string& bytes, size_t at) {
    unsigned v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The art a run's debug log says was rasterised: "sprites/x.svg:WxH" (the size asked) for each line such as
// "render: sprites/x.svg 239x72 asked at 238x72, rasterised in 431 us".
std::vector<std::string> Rasterised(const std::string& log) {
    std::vector<std::string> items;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("render: "), asked = line.find(" asked at "),
                     how = line.find(", rasterised in");
        if (at == std::string::npos || asked == std::string::npos || how == std::string::npos || asked > how)
            continue;
        const std::string what = line.substr(at + 8, asked - at - 8);  // "sprites/x.svg 239x72"
        items.push_back(what.substr(0, what.rfind(' ')) + ":" + line.substr(asked + 10, how - asked - 10));
    }
    return items;
}

int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST_F(Program, HeadlessRunWritesAScreenshotOfTheFrame) {
    Result r = Run("--headless --frames 30 --skip-loading --screenshot shot.png --data-dir data");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string png = ReadFile(dir_ / "shot.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(Be32(png, 16), 540u);
    EXPECT_EQ(Be32(png, 20), 960u);
    EXPECT_FALSE(fs::exists(dir_ / "shot.png.part"));

    // The frame shows the home screen: the golden title across the middle, a dark sky above.
    SDL_Surface* loaded = IMG_Load((dir_ / "shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    auto pixel = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    int gold = 0;
    for (int y = 410; y < 500; ++y)
        for (int x = 0; x < 540; ++x) {
            SDL_Color c = pixel(x, y);
            if (c.r > 200 && c.g > 150 && c.b < 120) ++gold;
        }
    EXPECT_GT(gold, 2000);
    SDL_Color sky = pixel(270, 5);
    EXPECT_LT(sky.r + sky.g + sky.b, 150);
    SDL_FreeSurface(shot);

    // The log went to the data folder.
    EXPECT_NE(ReadFile(dir_ / "data/longarm.log").find("longarm "), std::string::npos);
}

TEST_F(Program, UnusableDataFolderIsAOneLineErrorAndExitOne) {
    std::ofstream(dir_ / "taken") << "keep me";
    for (const std::string& bad : {std::string("taken"), std::string("taken/sub")}) {
        SCOPED_TRACE(bad);
        Result r = Run("--headless --frames 1 --data-dir '" + bad + "'");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("'" + bad + "'"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFile(dir_ / "taken"), "keep me");
}

// A data folder on a read-only medium still plays the stored progress: the log stays on stderr and
// nothing in the folder changes. The medium is a read-only bind mount in a mount namespace of the run's
// own, which needs root.
TEST_F(Program, AReadOnlyDataFolderPlaysItsStoredProgress) {
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs unshare -m (root)";
    ASSERT_EQ(Run("--headless --frames 1 --data-dir data").code, 0);
    const std::string store = ReadFile(dir_ / "data/prefs.db");
    const std::string data = (dir_ / "data").string();
    Result r = Run("--headless --frames 20 --skip-loading --data-dir data",
                   "unshare -m sh -c 'mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && "
                   "exec \"$@\"' '" +
                       data + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("is read-only: the stored progress plays"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("playing with the 0 stored values"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("stored values"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "data/prefs.db"), store);
}

TEST_F(Program, MissingDataFolderIsCreated) {
    Result r = Run("--headless --frames 1 --data-dir a/b/c");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a/b/c/longarm.log"));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a/b/c/prefs.db"));
}

TEST_F(Program, DefaultDataFolderIsThePerUserFolder) {
    Result r = Run("--headless --frames 1", "XDG_DATA_HOME='" + (dir_ / "xdg").string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "xdg/longarm-studio/longarm/longarm.log"));
}

TEST_F(Program, UsageErrorsExitTwoWithOneLine) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames -1", "--frames"},
        {"--replay missing.replay", "cannot read the replay missing.replay"},
        {"--record r.replay", "--record needs the level to record"},
        {"--level 3 --scene a.json", "--level and --scene cannot be used together"},
        {"--lang xx --headless", "--lang"},
        {"--lang VI --headless", "--lang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Run(c.args + " --data-dir data");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Refused before anything is stored.
    EXPECT_FALSE(fs::exists(dir_ / "data"));
}

TEST_F(Program, LangChoosesTheLanguageForTheRunOnly) {
    // First start on a German device: German is chosen and stored; --lang ko shows Korean this run.
    Result r = Run("--headless --frames 1 --data-dir data --lang ko", "LANGUAGE=de LANG=de_DE.UTF-8 LC_ALL=");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string log = ReadFile(dir_ / "data/longarm.log");
    EXPECT_NE(log.find("interface language: German (from the device's languages)"), std::string::npos) << log;
    EXPECT_NE(log.find("interface language for this run: Korean (--lang)"), std::string::npos) << log;
    // The next start without --lang finds German remembered.
    r = Run("--headless --frames 1 --data-dir data", "LANGUAGE=it LANG=it_IT.UTF-8 LC_ALL=");
    ASSERT_EQ(r.code, 0) << r.err;
    log = ReadFile(dir_ / "data/longarm.log");
    EXPECT_NE(log.find("interface language: German (remembered)"), std::string::npos) << log;
}

TEST_F(Program, HelpAndVersionPrintToStdoutAndExitZero) {
    Result help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    Result version = Run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("longarm ", 0), 0u);
}

TEST_F(Program, SizeGivesTheHeadlessCanvasItsShape) {
    for (const auto& [w, h] : {std::pair{540u, 1260u}, std::pair{1000u, 750u}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        Result r = Run("--headless --frames 2 --skip-loading --size " + size +
                       " --screenshot s.png --data-dir data");
        ASSERT_EQ(r.code, 0) << r.err;
        std::string png = ReadFile(dir_ / "s.png");
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(Be32(png, 16), w);
        EXPECT_EQ(Be32(png, 20), h);
    }
}

TEST_F(Program, ScreenshotThatCannotBeWrittenFailsWithExitOne) {
    Result r = Run("--headless --frames 1 --data-dir data --screenshot no/such/dir/shot.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no/such/dir/shot.png"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// A real window on a virtual X screen of 1280x1024: the portrait window fits 80% of its height.
TEST_F(Program, WindowedRunFitsAPortraitWindowToTheScreen) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    Result r = Run("--frames 3 --screenshot win.png --data-dir data",
                   // A real window loads D-Bus and the GL driver, which keep allocations until exit:
                   // not leaks of ours, so the leak checker stays out of this one run.
                   "ASAN_OPTIONS=detect_leaks=0 LONGARM_LOG=debug env -u SDL_VIDEODRIVER "
                   "xvfb-run -a -s '-screen 0 1280x1024x24'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string png = ReadFile(dir_ / "win.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(Be32(png, 16), 460u);
    EXPECT_EQ(Be32(png, 20), 819u);
    EXPECT_NE(r.err.find(" renderer, 460x819 pixels"), std::string::npos) << r.err;
}

TEST_F(Program, AWindowNeverPresentsFasterThanTheScreenRefreshes) {
    // The software renderer in a window with vsync switched off by the environment still reports vsync and
    // does not wait: unpaced, the home screen ran at over 200 frames a second and kept a core busy. 240
    // frames at the screen's 60 Hz take 4 s at least.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto start = std::chrono::steady_clock::now();
    Result r = Run(
        "--frames 240 --skip-loading --data-dir data",
        "ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software SDL_RENDER_VSYNC=0 env -u SDL_VIDEODRIVER "
        "xvfb-run -a -s '-screen 0 1280x1024x24'");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_GE(seconds, 239.0 / 60.0);
}

}  // namespace

TEST_F(Program, SkipLoadingClosesTheStartUpLoadingScreenAtOnce) {
    // Without the flag the loading screen is still filling after one second; with it, it is gone as soon as
    // the main scene has started, and the home screen beneath takes input.
    Result waiting = Run("--headless --frames 60 --data-dir slow");
    ASSERT_EQ(waiting.code, 0) << waiting.err;
    EXPECT_EQ(ReadFile(dir_ / "slow/longarm.log").find("loading screen closed"), std::string::npos);
    Result skipped = Run("--headless --frames 60 --skip-loading --data-dir fast");
    ASSERT_EQ(skipped.code, 0) << skipped.err;
    EXPECT_NE(ReadFile(dir_ / "fast/longarm.log").find("loading screen closed in frame"), std::string::npos);
}

// A first start (an empty raster cache, the rasters the build made beside the program) draws the home
// screen's first seconds and a level's first frames without rasterising any of their art: the list in
// tools/bake_rasters/CMakeLists.txt covers it. A layout change that asks another size of a document fails
// here, naming the document and the size to add to the list.
TEST_F(Program, AFirstStartRasterisesNoneOfTheArtOfItsFirstFrames) {
    ASSERT_TRUE(fs::is_directory(fs::path(LONGARM_BINARY_DIR) / "rasters"));
    struct Case {
        const char* what;
        const char* args;
    } cases[] = {
        {"the home screen's first two seconds", "--skip-loading --frames 120"},
        {"level 1's first frames", "--skip-loading --level 1 --frames 30"},
        {"level 29's first frames", "--skip-loading --level 29 --frames 30"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "cache");
        Result r = Run(std::string("--headless ") + c.args + " --data-dir data" + std::to_string(++run),
                       "LONGARM_LOG=debug");
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_NE(r.err.find("loading screen closed in frame"), std::string::npos) << r.err;
        for (const std::string& item : Rasterised(r.err))
            ADD_FAILURE() << c.what << " rasterised " << item
                          << ": add it to BAKED_RASTERS in tools/bake_rasters/CMakeLists.txt";
    }
}

TEST_F(Program, WithoutTheBuildsRastersAFirstStartRasterisesItsArt) {
    // The same program in a folder without rasters/ beside it: the log names what it rasterised, so the test
    // above reads the lines it checks.
    fs::create_directories(dir_ / "bare");
    std::error_code ec;
    fs::create_hard_link(program_, dir_ / "bare" / "longarm", ec);
    if (ec) fs::copy_file(program_, dir_ / "bare" / "longarm");
    fs::create_directory_symlink(LONGARM_ASSETS_DIR, dir_ / "bare" / "assets");
    program_ = dir_ / "bare" / "longarm";
    Result r = Run("--headless --skip-loading --frames 10 --data-dir data", "LONGARM_LOG=debug");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> made = Rasterised(r.err);
    for (const char* item : {"sprites/ui_bg_home.svg:540x960", "sprites/ui_pill.svg:238x72"})
        EXPECT_NE(std::find(made.begin(), made.end(), item), made.end()) << item << " was not rasterised";
}
