/*
 * Gives a level test a headless game of its own and the tools to drive it. Setup clears the
 * platform's shared state, writes default level files to a temporary folder and loads a main scene
 * from text, after which a test may overwrite a level file and start it. Time moves only when a
 * helper runs frames, so tests advance the game explicitly. Pointer helpers feed the event system
 * with converted screen positions, and a log capture gathers lines through a pointer shared across
 * this code.
 */
#include "LevelWorld.h"

#include <algorithm>
#include <fstream>

#include "audio/SoundMusicController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/device/Haptics.h"
#include "platform/device/Localization.h"
#include "platform/gui/EventSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "progress/VariableController.h"

namespace LevelTest {

namespace {

// The sink is a plain function installed with a null context, so it finds its collector here.
// There is one slot: a newer capture takes over from an older one, and destroying either ends the
// collecting.
LogCapture* capture = nullptr;

// Keeps lines at or above the collector's level, which relies on the enum rising with severity.
// The view is copied into a string, so the stored line does not depend on the logger's buffer.
void Sink(Platform::Log::Level level, std::string_view line, void*) {
    if (capture && level >= capture->least) capture->lines.emplace_back(line);
}

// Camera, controller, sound and the panels the flow calls; panels hold their content in "./Content".
const char* kMainScene = R"({"name": "MainScene", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
  {"name": "Sound", "components": [{"type": "SoundMusicController", "fields": {"clipStretch": "sounds/stretch.ogg"}}]},
  {"name": "HitEffect", "active": false},
  {"name": "Flow", "components": [{"type": "GameplayController", "fields": {
     "listMapId": [1, 2, 3], "speedReturn": 10, "hitEff": "HitEffect"}}]},
  {"name": "HUD", "components": [{"type": "PanelGameplay", "fields": {"thisPanelPopup": "HUD/Content",
     "txtLevel": "HUD/Content/Level", "btnHint": "HUD/Content/Hint", "imgClock": "HUD/Content/Clock",
     "tutoMap2": "HUD/Content/Pointer"}}],
   "children": [{"name": "Content", "children": [
     {"name": "Level", "components": [{"type": "Text"}]},
     {"name": "Hint", "components": [{"type": "Button"}], "children": [{"name": "Video"}]},
     {"name": "Clock", "components": [{"type": "Image"}]}, {"name": "Pointer"}]}]},
  {"name": "Win", "components": [{"type": "PanelWin", "fields": {"thisPanelPopup": "Win/Content",
     "txtResult": "Win/Content/Result"}}],
   "children": [{"name": "Content", "active": false, "children": [{"name": "Result", "components": [{"type": "Text"}]}]}]},
  {"name": "Lose", "components": [{"type": "PanelLose", "fields": {"thisPanelPopup": "Lose/Content",
     "txtResult": "Lose/Content/Result"}}],
   "children": [{"name": "Content", "active": false, "children": [{"name": "Result", "components": [{"type": "Text"}]}]}]},
  {"name": "Soon", "components": [{"type": "PanelComingSoon", "fields": {"thisPanelPopup": "Soon/Content"}}],
   "children": [{"name": "Content", "active": false}]},
  {"name": "Home", "components": [{"type": "PanelHome", "fields": {"thisPanelPopup": "Home/Content"}}],
   "children": [{"name": "Content"}]}
]})";

}  // namespace

LogCapture::LogCapture(Platform::Log::Level l) : least(l) {
    // Set before the sink goes in, so the first line delivered already has a collector; the
    // destructor undoes the two in reverse order.
    capture = this;
    Platform::Log::SetSink(Sink, nullptr);
}

LogCapture::~LogCapture() {
    Platform::Log::SetSink(nullptr, nullptr);
    capture = nullptr;
}

// Returns a bare member without enclosing braces, so that Json() can join it to the objects list
// with a comma.
std::string LevelSpec::Templates() {
    return R"("templates": {"RopeItem": {"name": "RopeItem", "components": [
        {"type": "SpriteRenderer", "fields": {"drawMode": 2}},
        {"type": "RopeItem", "fields": {"renderBonder": ".", "renderRope": "./Rope", "bonderSize": [0.05, 0.05]}}],
      "children": [{"name": "Rope", "components": [{"type": "SpriteRenderer", "fields": {"drawMode": 2}}]}]}})";
}

std::string LevelSpec::Json() const {
    return "{" + Templates() + R"(, "objects": [)" + MapObject("Map") + "]}";
}

// Assembles the object under the name "Map" and renames it afterwards, so the snippets can be
// written with fixed "Map/..." references. The extra children go straight before the reward with
// no separator, hence the comma each of them must end with. Without the controller the components
// list is simply empty.
std::string LevelSpec::MapObject(const std::string& name, bool active) const {
    std::string controller =
        withMapController ? R"({"type": "MapController", "fields": {)" + mapFields + "}}" : std::string();
    std::string text = R"({"name": "Map", "active": )" + std::string(active ? "true" : "false") +
                       R"(, "components": [)" + controller + R"(], "children": [
             {"name": "Thief"}, {"name": "Start", "position": )" +
                       start + R"(}, {"name": "End", "position": )" + end + R"(},
             {"name": "Chat", "position": [1, -1]}, {"name": "Mask"}, {"name": "Hint"},)" +
                       extra + reward + "," + rig + "]}";
    // The leading quote limits the match to strings that begin with "Map/". Skipping name.size() +
    // 2 characters, the length of the quote, name and slash just written, keeps the search from
    // finding its own output: with the name "Map" it would otherwise never end.
    for (size_t at = 0; (at = text.find("\"Map/", at)) != std::string::npos; at += name.size() + 2)
        text.replace(at, 5, "\"" + name + "/");
    // The text opens with the root's own name, so the first exact "Map" is the root.
    text.replace(text.find("\"Map\""), 5, "\"" + name + "\"");
    return text;
}

void LevelWorld::SetUp() {
    Platform::Engine::Instance().Reset();
    Platform::SceneManager::Reset();
    Platform::Tween::KillAll();
    Platform::EventSystem::Instance().Reset();
    Platform::Prefs::Install(nullptr);
    Platform::Localization::Reset();
    Platform::Haptics::SetEnabled(true);
    Platform::Time::timeScale = 1.0f;
    Platform::Screen::width = 1080;
    Platform::Screen::height = 1920;
    // Set before any scene loads, because the level files refer to layers by name, such as "Wall",
    // "Reward" and "Hand".
    Platform::LayerMask::SetLayerNames({"Default", "Wall", "Enemy", "Reward", "Block", "Hand"});
    // The process id keeps test processes running side by side out of each other's folders. The
    // suite name is not part of the path, so the folder is emptied before use.
    root = std::filesystem::temp_directory_path() /
           ("longarm_level_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    Platform::Assets::SetRoot(root.string() + "/");
    // These numbers match listMapId in the main scene, so each listed map has a file even when a
    // test writes none.
    for (int n : {1, 2, 3}) WriteLevel(n, LevelSpec{});
    ASSERT_TRUE(
        Platform::SceneManager::LoadSceneFromText(kMainScene, "MainScene", Platform::LoadSceneMode::Single));
    Frames(1);
    ASSERT_NE(GameplayController::instance, nullptr);
}

void LevelWorld::TearDown() {
    Platform::Engine::Instance().Reset();
    Platform::SceneManager::Reset();
    Platform::Tween::KillAll();
    Platform::EventSystem::Instance().Reset();
    Platform::Assets::SetRoot("");
    std::filesystem::remove_all(root);
}

// Parent folders are not created; setup makes only the root and "scenes". The stream closes on
// return, so the text is on disk before a level is started.
void LevelWorld::WriteFile(const std::string& relative, const std::string& text) {
    std::ofstream out(root / relative, std::ios::binary);
    out << text;
}

void LevelWorld::WriteLevel(int number, const LevelSpec& desc) {
    WriteFile("scenes/SceneMap " + std::to_string(number) + ".json", desc.Json());
}

void LevelWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) Platform::Engine::Instance().Frame(1.0 / 60.0);
}

void LevelWorld::Seconds(float s) {
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // loses none: 0.55 s gives 33 frames.
    Frames(static_cast<int>(s * 60.0f + 0.5f));
}

// The index counts from zero in the map list, so 0 starts level 1. Frames stop as soon as the
// state is play. A failed assertion here returns only from this method, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void LevelWorld::StartLevel(int index, int limit) {
    gc().SetupMap(false, index, false);
    for (int i = 0; i < limit && gc().gameState != GameState::play; ++i) Frames(1);
    ASSERT_EQ(gc().gameState, GameState::play);
    ASSERT_TRUE(gc().mapController);
}

void LevelWorld::PlayWith(const std::string& extra) {
    LevelSpec s;
    s.extra = extra;
    WriteLevel(1, s);
    ASSERT_NO_FATAL_FAILURE(StartLevel(0));
}

// A wrong path records a failure but still returns the map root, so the caller has a valid
// reference and the test runs on.
Platform::GameObject& LevelWorld::InMap(const std::string& path) const {
    Platform::Transform* t = map().transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : map().gameObject();
}

// The routing takes logical units, origin top-left, over the 1080 x 1920 screen.
void LevelWorld::Down(Vector2 s) {
    Platform::EventSystem::Instance().PointerDown({s.x, 1920.0f - s.y});
}
void LevelWorld::Move(Vector2 s) {
    Platform::EventSystem::Instance().PointerMove({s.x, 1920.0f - s.y});
}
void LevelWorld::Up(Vector2 s) {
    Platform::EventSystem::Instance().PointerUp({s.x, 1920.0f - s.y});
}

// The scale is 1920 / (2 * 5) = 192 pixels per unit, so it holds only while the camera keeps that
// size and position. World (0, -3) becomes (540, 384), which Down() passes on as y = 1920 - 384 =
// 1536.
Vector2 LevelWorld::ScreenOf(Vector2 world) {
    // The main camera: 5 units of half height over 1920 pixels, centred on the origin.
    return {540.0f + world.x * 192.0f, 960.0f + world.y * 192.0f};
}

// Counts exact matches. The result is also 0 when there is no sound controller, so a zero alone
// does not prove that one was listening.
long LevelWorld::Requests(const std::string& what) const {
    auto* sound = SoundMusicController::instance;
    return sound ? std::count(sound->requests.begin(), sound->requests.end(), what) : 0;
}

}  // namespace LevelTest
