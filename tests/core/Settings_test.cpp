// Project settings: the project file, the per-user file over it, the environment over both, typed reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/physics/Physics2D.h"

using namespace Platform;

namespace {

// Collects warnings as well as errors, since the sink keeps Warn and above, so an empty list means
// that neither was logged. Sink is static because the log takes a plain function and a user
// pointer; the fixture passes its own Errors object as that pointer.
struct Errors {
    std::vector<std::string> lines;
    static void Sink(Log::Level level, std::string_view m, void* user) {
        if (level >= Log::Level::Warn) static_cast<Errors*>(user)->lines.emplace_back(m);
    }
};

class SettingsTest : public ::testing::Test {
  protected:
    // The folder name includes the test's name, so two tests of this fixture don't share files.
    // Nothing is loaded here: each test writes its files first and then calls Load. The sink goes
    // in now so that messages from that Load are caught too.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("longarm-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "assets");
        std::filesystem::create_directories(dir / "user");
        Assets::SetRoot((dir / "assets").string());
        Log::SetSink(&Errors::Sink, &errors);
    }
    // The order matters. The sink goes first because it points at a member of this fixture. The
    // variables are unset because the environment belongs to the whole process and would override
    // later reads. The reload needs the real assets root, so the root is cleared only after it.
    void TearDown() override {
        Log::SetSink(nullptr, nullptr);
        unsetenv("LONGARM_SETTING_HOST");
        unsetenv("LONGARM_SETTING_RETRIES");
        Assets::SetRoot(LONGARM_ASSETS_DIR);
        Settings::Load();  // the project's own layer names again
        Assets::SetRoot("");
        std::filesystem::remove_all(dir);
    }
    // The path is relative to the test's folder. The temporary stream closes at the end of the
    // statement, so the text is on disk before Load reads it.
    void Write(const std::string& where, const std::string& text) { std::ofstream(dir / where) << text; }
    std::filesystem::path dir;
    Errors errors;
};

}  // namespace

// Follows one key through the layers: retries is 2 in the project file, 5 once the user file is
// laid over it, and 9 once the environment sets it.
TEST_F(SettingsTest, UserFileAndEnvironmentOverrideTheProjectFile) {
    Write("assets/settings.json",
          R"({"physicsLayers": ["Default", "Lava", "Hand"], "host": "a.example", "retries": 2, "volume": 0.5,
              "haptics": true, "langs": ["en", "vi"]})");
    Write("user/settings.json", R"({"retries": 5})");
    setenv("LONGARM_SETTING_HOST", "local.test", 1);
    Settings::Load((dir / "user").string());
    EXPECT_EQ(Settings::GetString("host", ""), "local.test");
    EXPECT_EQ(Settings::GetInt("retries", 0), 5);
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 1.0f), 0.5f);
    EXPECT_TRUE(Settings::GetBool("haptics", false));
    EXPECT_EQ(Settings::GetStringList("langs"), (std::vector<std::string>{"en", "vi"}));
    EXPECT_EQ(Settings::GetInt("missing", 7), 7);
    EXPECT_FALSE(Settings::Has("missing"));
    // A layer's number is its index in physicsLayers: Default is 0, Lava is 1 and Hand is 2. Load
    // therefore changes the layer names outside Settings too.
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Hand"), 2);
    // Set after Load and with no second Load, so the next read passes only if the environment is
    // consulted at read time.
    setenv("LONGARM_SETTING_RETRIES", "9", 1);
    EXPECT_EQ(Settings::GetInt("retries", 0), 9);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(SettingsTest, WrongTypeReadsAsTheDefaultWithOneWarningNamingOnlyTheKey) {
    Write("assets/settings.json", R"({"retries": "many", "secretKey": 12})");
    Settings::Load();
    EXPECT_EQ(Settings::GetInt("retries", 3), 3);
    EXPECT_EQ(Settings::GetInt("retries", 3), 3);
    EXPECT_EQ(Settings::GetStringList("secretKey", {"x"}), (std::vector<std::string>{"x"}));
    // Three reads give two lines: the repeated read of retries adds none, and secretKey adds its
    // own.
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[0].find("'retries'"), std::string::npos);
    EXPECT_EQ(errors.lines[1].find("12"), std::string::npos);  // values stay out of the log
}

// The entry before the stray comma is valid, yet retries reads as 4 and not 2: a file that fails
// to parse contributes nothing.
TEST_F(SettingsTest, MalformedFileGivesOneLineAndDefaults) {
    Write("assets/settings.json", "{\"retries\": 2,,}");
    Settings::Load();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("settings.json"), std::string::npos);
    EXPECT_NE(errors.lines[0].find("line 1"), std::string::npos);
    EXPECT_EQ(Settings::GetInt("retries", 4), 4);
}

TEST_F(SettingsTest, SetOverridesForThisRun) {
    Settings::Clear();
    // Set takes text. "3" can be read as an integer, while text that is not valid JSON still reads
    // back as a string.
    Settings::Set("count", "3");
    Settings::Set("name", "plain text");
    EXPECT_EQ(Settings::GetInt("count", 0), 3);
    EXPECT_EQ(Settings::GetString("name", ""), "plain text");
    EXPECT_EQ(Settings::EnvName("adUnitId"), "LONGARM_SETTING_ADUNITID");
}
