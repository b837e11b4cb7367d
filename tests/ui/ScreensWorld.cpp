/*
 * Steps a small game world by hand, with a main scene built as text and level files written to a
 * temporary folder. SetUp gives the process-wide engine state a known start and points the assets
 * at that folder; Boot then reads the fixture's fields, writes the levels and loads the scene, so
 * a test changes those fields between the two. Frames is the clock under Seconds, StartLevel and
 * Boot itself. TearDown clears what would outlive the fixture object, the log callback and the
 * folder included.
 */
#include "ScreensWorld.h"

#include <algorithm>
#include <fstream>

#include "audio/SoundMusicController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/device/Reachability.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "ui/RemoteValues.h"

namespace ScreensTest {

namespace {

// The log callback is a plain function registered without a context, so it reaches the running
// fixture's vectors through these two pointers. They are set from SetUp to TearDown and null
// outside it.
std::vector<std::string>* sink = nullptr;
std::vector<std::string>* debugSink = nullptr;

// Info lines and above go to one list and debug lines to the other, so a test can check either
// without sorting them. Each line is copied into a string, because the view need not stay valid
// after the call.
void Sink(Platform::Log::Level level, std::string_view line, void*) {
    if (sink && level >= Platform::Log::Level::Info) sink->emplace_back(line);
    if (debugSink && level == Platform::Log::Level::Debug) debugSink->emplace_back(line);
}

// A level: the thief's start and end points, a reward above, the rope rig the flow starts.
const char* kLevel = R"({"templates": {"RopeItem": {"name": "RopeItem", "components": [
    {"type": "SpriteRenderer", "fields": {"drawMode": 2}},
    {"type": "RopeItem", "fields": {"renderBonder": ".", "renderRope": "./Rope", "bonderSize": [0.05, 0.05]}}],
  "children": [{"name": "Rope", "components": [{"type": "SpriteRenderer", "fields": {"drawMode": 2}}]}]}},
 "objects": [{"name": "Map", "components": [{"type": "MapController", "fields": {
    "objReward": "Map/Reward", "objPlayer": "Map/Thief", "objStartPoint": "Map/Start", "objEndPoint": "Map/End",
    "ropeControl": "Map/Rig", "chatBox": "Map/Chat", "sprMask": "Map/Mask"}}],
  "children": [{"name": "Thief"}, {"name": "Start", "position": [0, -3]}, {"name": "End", "position": [0, -2]},
    {"name": "Chat"}, {"name": "Mask"},
    {"name": "Reward", "layer": "Reward", "position": [0, 3], "components": [
       {"type": "CircleCollider2D", "fields": {"radius": 0.5}}, {"type": "InteractableObjController"}]},
    {"name": "Rig", "components": [{"type": "RopeControl", "fields": {"rope": "Map/Rig/Chain",
       "mouseInput": "Map/Rig/Hand", "barrierLayers": ["Wall"], "ropeSize": 0.2, "nutRadius": 0.3,
       "nutVelocity": 20, "topArea": 200}}],
     "children": [
       {"name": "Chain", "components": [{"type": "Rope", "fields": {"ropeControl": "Map/Rig",
          "ropeItemCreater": "Map/Rig/Chain/Items", "mouseInput": "Map/Rig/Hand", "renderNut": "Map/Rig/Chain/Nut"}}],
        "children": [{"name": "Items", "components": [{"type": "RopeItemCreater",
                       "fields": {"prefabRopeItem": {"template": "RopeItem"}}}]},
                     {"name": "Nut", "components": [{"type": "SpriteRenderer"}]}]},
       {"name": "Hand", "layer": "Hand", "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.3}},
          {"type": "MouseInput", "fields": {"ropeControl": "Map/Rig", "rope": "Map/Rig/Chain"}}]}]}]}]})";

// Ids run from 1 and match the numbers in the level file names Boot writes. A map index is one
// lower: index 0 opens SceneMap 1.
std::string MainScene(int levels) {
    std::string list;
    // The separator goes before each id but the first, so 3 levels give "1, 2, 3" and the JSON
    // list gets no trailing comma.
    for (int i = 1; i <= levels; ++i) list += (i > 1 ? ", " : "") + std::to_string(i);
    // Fields such as thisPanelPopup name other objects by their full path, so renaming or moving
    // an object here means changing those paths too, and the ones the tests tap or look up.
    return R"({"name": "MainScene", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
  {"name": "Sound", "components": [{"type": "SoundMusicController"}]},
  {"name": "Flow", "components": [{"type": "GameplayController", "fields": {"listMapId": [)" +
           list + R"(], "speedReturn": 10, "sprMask": "ResultMask"}}]},
  {"name": "ResultMask", "position": [0, 0.87], "scale": [1.712, 3.12, 1],
   "children": [{"name": "Frame", "components": [{"type": "SpriteRenderer", "fields": {"size": [5.6, 7.6]}}]}]},
  {"name": "Panels", "components": [{"type": "PanelController"}]},
  {"name": "Promo", "components": [{"type": "CC_PushMoreGames"}]},
  {"name": "Services", "components": [{"type": "CC_Interface"}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas"},
     {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
     {"type": "FixResolutionCanvas", "fields": {"isDebug": false, "screenTemplates": [
        {"screenWidth": 9, "screenHeight": 21, "canvasScalerMatch": 0}, {"screenWidth": 9, "screenHeight": 19.5, "canvasScalerMatch": 0},
        {"screenWidth": 9, "screenHeight": 18, "canvasScalerMatch": 0}, {"screenWidth": 9, "screenHeight": 16, "canvasScalerMatch": 0.5},
        {"screenWidth": 3, "screenHeight": 4, "canvasScalerMatch": 1}]}}],
   "children": [
    {"name": "Home", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                    {"type": "PanelHome", "fields": {"thisPanelPopup": "Canvas/Home/Content"}}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]},
    {"name": "HUD", "components": [{"type": "PanelGameplay", "fields": {"thisPanelPopup": "Canvas/HUD/Content",
       "txtLevel": "Canvas/HUD/Content/Level", "btnHint": "Canvas/HUD/Content/Hint", "imgClock": "Canvas/HUD/Content/Clock"}}],
     "children": [{"name": "Content", "children": [
       {"name": "Level", "components": [{"type": "Text"}]},
       {"name": "Hint", "components": [{"type": "Button"}], "children": [{"name": "Video"}]},
       {"name": "Clock", "components": [{"type": "Image"}]}]}]},
    {"name": "Win", "components": [{"type": "PanelWin", "fields": {"thisPanelPopup": "Canvas/Win/Content",
       "txtResult": "Canvas/Win/Content/Result"}}],
     "children": [{"name": "Content", "active": false, "children": [{"name": "Result", "components": [{"type": "Text"}]}]}]},
    {"name": "Lose", "components": [{"type": "PanelLose", "fields": {"thisPanelPopup": "Canvas/Lose/Content",
       "txtResult": "Canvas/Lose/Content/Result"}}],
     "children": [{"name": "Content", "active": false, "children": [{"name": "Result", "components": [{"type": "Text"}]}]}]},
    {"template": "prefabs/PanelLevel.json"},
    {"template": "prefabs/PanelComingSoon.json"},
    {"template": "prefabs/PanelRate.json"},
    {"template": "prefabs/PanelPush.json"},
    {"template": "prefabs/PanelNetwork.json"},
    {"template": "prefabs/PanelLoading.json"}
  ]}
]})";
}

}  // namespace

// Much of this is cleared in TearDown as well; doing it first keeps a test independent of what ran
// earlier in the same process.
void ScreensWorld::SetUp() {
    booted = false;
    Platform::Engine::Instance().Reset();
    Platform::SceneManager::Reset();
    Platform::Tween::KillAll();
    Platform::EventSystem::Instance().Reset();
    Platform::Prefs::Install(nullptr);
    Platform::Localization::Reset();
    Platform::Settings::Clear();
    Platform::Reachability::Reset();
    Platform::Haptics::SetEnabled(false);
    Platform::Time::timeScale = 1.0f;
    // The level text names the layers Wall, Reward and Hand, so the names are set before any level
    // is loaded.
    Platform::LayerMask::SetLayerNames({"Default", "Wall", "Enemy", "Reward", "Block", "Hand"});
    RemoteValues::SetSource(nullptr);
    // Both targets are in place before the callback is registered, so lines logged from then on
    // are kept.
    sink = &log;
    debugSink = &debugLog;
    Platform::Log::SetSink(Sink, nullptr);
    // The process id and the test's name keep test runs going on at the same time out of each
    // other's folders.
    root = std::filesystem::temp_directory_path() /
           ("longarm_screens_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers under the same name must go first: creating a link below throws if one is already
    // there.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    // The shipped folders are linked, not copied, while scenes is a real folder, so the levels
    // Boot writes stay out of the shipped assets.
    for (const char* shared : {"prefabs", "localization"})
        std::filesystem::create_directory_symlink(std::filesystem::path(LONGARM_ASSETS_DIR) / shared,
                                                  root / shared);
    Platform::Assets::SetRoot(root.string() + "/");
}

// Only the first call builds anything; later changes to the level count or screen size have no
// effect. A failed assertion here returns from Boot alone, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void ScreensWorld::Boot() {
    if (booted) return;
    booted = true;
    Platform::Screen::width = screenWidth;
    Platform::Screen::height = screenHeight;
    // The probe reads the field at each call, so a test can flip it in mid-run. It holds a pointer
    // to the fixture and must not outlive it.
    Platform::Reachability::SetInterfaceProbe([this] { return online; });
    Platform::Settings::Set("reachabilityMaxAgeSeconds", "0");  // every poll asks again
    if (skipLoading) Platform::Settings::Set("skipLoading", "true");
    for (int n = 1; n <= levelCount; ++n) {
        // The stream closes at the end of each pass, so a level is fully on disk before the game
        // can open it.
        std::ofstream out(root / ("scenes/SceneMap " + std::to_string(n) + ".json"), std::ios::binary);
        out << kLevel;
    }
    ASSERT_TRUE(Platform::SceneManager::LoadSceneFromText(MainScene(levelCount), "MainScene",
                                                          Platform::LoadSceneMode::Single));
    Frames(1);
    // gc() dereferences this instance unchecked, so a test must not go on without it.
    ASSERT_NE(GameplayController::instance, nullptr);
}

void ScreensWorld::TearDown() {
    Platform::Engine::Instance().Reset();
    Platform::SceneManager::Reset();
    Platform::Tween::KillAll();
    Platform::EventSystem::Instance().Reset();
    Platform::Reachability::Reset();
    Platform::Settings::Clear();
    RemoteValues::SetSource(nullptr);
    // The callback is detached before its targets are nulled and before the vectors die with the
    // fixture.
    Platform::Log::SetSink(nullptr, nullptr);
    sink = nullptr;
    debugSink = nullptr;
    Platform::Assets::SetRoot("");
    Platform::Screen::width = 1080;
    Platform::Screen::height = 1920;
    // Removes the links themselves, not the shipped folders they lead to.
    std::filesystem::remove_all(root);
}

void ScreensWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The fixed step makes game time independent of the machine's speed; nothing waits for a
        // real clock.
        Platform::Engine::Instance().Frame(1.0 / 60.0);
        // What drawing does after every frame: lay the canvases out over the screen.
        for (Platform::Canvas* c : Platform::Canvas::RootCanvasesInDrawOrder()) c->Layout();
    }
}

void ScreensWorld::Seconds(float s) {
    // Adding a half rounds to the nearest frame: 2.1 s gives 126 frames even if the float product
    // falls just short.
    Frames(static_cast<int>(s * 60.0f + 0.5f));
}

Platform::GameObject* ScreensWorld::Object(const std::string& path) {
    return Platform::GameObject::Find(path);
}

bool ScreensWorld::Active(const std::string& path) {
    Platform::GameObject* o = Object(path);
    // A path that finds nothing gives false, just like an inactive object.
    return o && o->activeInHierarchy();
}

void ScreensWorld::Tap(const std::string& path) {
    Platform::GameObject* o = Object(path);
    ASSERT_NE(o, nullptr) << path;
    auto* rect = o->GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    // The test may have opened or moved a panel since the last frame, so the corners are read from
    // a fresh layout.
    for (Platform::Canvas* c : Platform::Canvas::RootCanvasesInDrawOrder()) c->Layout();
    Vector2 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their midpoint is the centre. With (100, 200) and (300,
    // 400) it is (200, 300), which on a 1920 high screen becomes y = 1620 from the top.
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // The routing takes logical units, origin top-left.
    const Vector2 logical{centre.x, static_cast<float>(Platform::Screen::height) - centre.y};
    Platform::EventSystem::Instance().PointerDown(logical);
    Platform::EventSystem::Instance().PointerUp(logical);
}

void ScreensWorld::StartLevel(int index, int limit) {
    gc().SetupMap(false, index, false);
    // The state is tested before each frame, so the loop stops as soon as play is reached; the
    // assertion then catches a limit that ran out.
    for (int i = 0; i < limit && gc().gameState != GameState::play; ++i) Frames(1);
    ASSERT_EQ(gc().gameState, GameState::play);
}

// Counts exact matches among the recorded sound requests, and gives 0 while there is no sound
// controller.
long ScreensWorld::Requests(const std::string& what) const {
    auto* sound = SoundMusicController::instance;
    return sound ? std::count(sound->requests.begin(), sound->requests.end(), what) : 0;
}

}  // namespace ScreensTest
