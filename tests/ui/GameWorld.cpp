/*
 * Runs the game inside a test process and gives tests ways to drive and inspect it. SetUp clears
 * the platform's global state and fills a temporary folder with links to assets, then Open loads
 * the scenes from it and steps until the home screen shows. Frames is where game time advances;
 * Tap, Drag and the waits all go through it after feeding the event system. SaveFrame writes a
 * picture that Count can read back. The platform singletons, the root folder and the optional
 * display are shared throughout, so SetUp must precede Open, and Open must precede anything that
 * uses gc().
 */
#include "GameWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "audio/SoundMusicController.h"
#include "level/MapController.h"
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
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/services/RewardedVideoProvider.h"
#include "platform/tween/Tween.h"
#include "rope/MouseInput.h"
#include "rope/RopeControl.h"
#include "ui/PanelHome.h"

namespace GameTest {

namespace fs = std::filesystem;
using namespace Assets::Larkspan::Script;

namespace {

// These singletons outlive a single test, so both SetUp and TearDown call this to keep scenes,
// tweens and pointer state from carrying over.
void ResetEngine() {
    Platform::RewardedVideoProvider::Reset();
    Platform::Engine::Instance().Reset();
    Platform::SceneManager::Reset();
    Platform::Tween::KillAll();
    Platform::EventSystem::Instance().Reset();
}

}  // namespace

void GameWorld::SetUp() {
    ResetEngine();
    Platform::Prefs::Install(nullptr);
    Platform::Localization::Reset();
    Platform::Haptics::SetEnabled(true);
    Platform::Time::timeScale = 1.0f;
    Platform::Screen::width = 1080;
    Platform::Screen::height = 1920;
    // Matches the screen size set just above; Open replaces it with the display's logical size
    // when there is one.
    Platform::EventSystem::Instance().SetInputArea(1080.0f, 1920.0f);

    // The shipped assets, with a fixture level in place of every real one ("SceneMap N").
    root = fs::temp_directory_path() / ("longarm_game_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder name repeats for the same process and test, as when a test calls TearDown and
    // SetUp again, and create_symlink throws if a link already exists.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    const fs::path assets = LONGARM_ASSETS_DIR;
    // Everything but "scenes" is linked whole; that one is a real directory, so its files can be
    // chosen one by one.
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "scenes")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const char* scene : {"Startup.json", "MainScene.json"})
        fs::create_symlink(assets / "scenes" / scene, root / "scenes" / scene);
    const fs::path level = fs::path(LONGARM_TEST_FIXTURES) / "levels" / "TwoCorners.json";
    for (const auto& entry : fs::directory_iterator(assets / "scenes")) {
        const std::string file = entry.path().filename().string();
        // Searching backwards from position 0 makes rfind a prefix test: "SceneMap 3.json" gives 0
        // and stays, "MainScene.json" gives npos and is skipped.
        if (file.rfind("SceneMap ", 0) != 0 || entry.path().extension() != ".json") continue;
        // The link keeps the shipped file name, so each level number still resolves even when they
        // all lead to the same fixture.
        fs::create_symlink(ShippedLevels() ? entry.path() : level, root / "scenes" / file);
    }
    Platform::Assets::SetRoot(root.string() + "/");
    Platform::Backend::SetAssetRoot(root.string());  // fonts open through the drawing backend's root
    Platform::Settings::Load();
    // Online, and without the 10 s loading screen (its own tests cover it).
    Platform::Reachability::Reset();
    Platform::Reachability::SetInterfaceProbe([] { return true; });
    // A test that wants the loading screen sets this back to "false" between SetUp and Open.
    Platform::Settings::Set("skipLoading", "true");
}

void GameWorld::TearDown() {
    ResetEngine();
    Platform::Reachability::Reset();
    Platform::Settings::Clear();
    if (display) display->Close();
    display.reset();
    Platform::Screen::width = 1080;
    Platform::Screen::height = 1920;
    Platform::Assets::SetRoot("");
    Platform::Backend::SetAssetRoot("");
    // Removes the links themselves, not the shipped assets they point to.
    fs::remove_all(root);
}

// A failed ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// the test as well.
void GameWorld::Open(bool withDisplay, int width, int height) {
    if (withDisplay) {
        display = std::make_unique<Platform::Display>();
        Platform::DisplaySettings settings;
        settings.headless = true;
        settings.windowWidth = width;
        settings.windowHeight = height;
        std::string error;
        ASSERT_TRUE(display->Open(settings, error)) << error;
        Platform::PixelSize logical = display->LogicalSize();
        Platform::EventSystem::Instance().SetInputArea(static_cast<float>(logical.width),
                                                       static_cast<float>(logical.height));
    }
    ASSERT_TRUE(Platform::SceneManager::LoadScene("Startup", Platform::LoadSceneMode::Single));
    // Gives the start-up scene at most 60 frames, one second of game time; if the main scene is
    // still absent, the checks below report it.
    for (int i = 0; i < 60 && !Platform::SceneManager::GetSceneByName("MainScene"); ++i) Frames(1);
    Frames(2);  // the main scene's objects start
    ASSERT_TRUE(PanelHome::instance && PanelHome::instance->IsVisible()) << "the home screen did not open";
    // gc() dereferences this pointer unchecked.
    ASSERT_NE(GameplayController::instance, nullptr);
}

void GameWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (display) display->SyncScreen();
        // The step is fixed whatever the real time taken, so Frames(30) is exactly half a second
        // of game time.
        Platform::Engine::Instance().Frame(1.0 / 60.0);
        if (display && drawEveryFrame) {
            display->Clear({0.0f, 0.0f, 0.0f, 1.0f});
            Platform::Renderer2D::Instance().DrawFrame();
            display->Present();
        }
    }
}

Platform::GameObject& GameWorld::Object(const std::string& path) const {
    Platform::GameObject* o = Platform::GameObject::Find(path);
    if (!o) {
        // ASSERT macros need a void function, so this records a non-fatal failure and hands back a
        // placeholder to keep the reference valid.
        ADD_FAILURE() << "no object " << path;
        static Platform::GameObject* none = Platform::GameObject::Create("missing");
        return *none;
    }
    return *o;
}

// Unlike Object, a missing path simply counts as hidden and does not fail the test, which lets
// WaitForPlay poll for a panel.
bool GameWorld::Shown(const std::string& path) const {
    Platform::GameObject* o = Platform::GameObject::Find(path);
    return o && o->activeInHierarchy();
}

std::string GameWorld::TextOf(const std::string& path) const {
    Platform::Text* t = Object(path).GetComponent<Platform::Text>();
    // The marker tells an object without a Text component apart from one whose text is empty.
    return t ? t->text : std::string("<no text>");
}

void GameWorld::Tap(const std::string& path) {
    Platform::GameObject& o = Object(path);
    // Frames may have run without drawing, so the canvases are laid out here before the corners
    // are read.
    for (Platform::Canvas* c : Platform::Canvas::RootCanvasesInDrawOrder()) c->Layout();
    auto* rect = o.GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    Platform::Vector2 c[4];
    rect->GetWorldCorners(c);
    Vector2 screen = (c[0] + c[2]) * 0.5f;
    // Screen y grows upwards but pointer y grows downwards: at height 1920, a screen y of 480
    // becomes 1440.
    Vector2 logical{screen.x, static_cast<float>(Platform::Screen::height) - screen.y};
    Platform::EventSystem::Instance().PointerDown(logical);
    Frames(1);
    Platform::EventSystem::Instance().PointerUp(logical);
    Frames(1);
}

// Projects a point on the z = 0 plane through the main camera, then flips y as Tap does.
Vector2 GameWorld::ToLogical(Vector2 world) const {
    Platform::Camera* cam = Platform::Camera::main();
    Platform::Vector3 s = cam ? cam->WorldToScreenPoint({world.x, world.y, 0.0f}) : Platform::Vector3{};
    return {s.x, static_cast<float>(Platform::Screen::height) - s.y};
}

// Down, Move and Up send the event without running a frame; the caller steps the game with Frames.
void GameWorld::Down(Vector2 w) {
    Platform::EventSystem::Instance().PointerDown(ToLogical(w));
}
void GameWorld::Move(Vector2 w) {
    Platform::EventSystem::Instance().PointerMove(ToLogical(w));
}
void GameWorld::Up(Vector2 w) {
    Platform::EventSystem::Instance().PointerUp(ToLogical(w));
}

void GameWorld::Drag(const std::vector<Vector2>& points, bool release) {
    MapController* map = gc().mapController.Get();
    ASSERT_NE(map, nullptr);
    // The press has to land where the hand's input object is now, so the path starts there and not
    // at the first point.
    Vector2 at = map->ropeControl->mouseInput->transform().position().XY();
    Down(at);
    Frames(1);
    constexpr float kStep = 0.12f;  // world units per frame, below the hand's top speed
    for (Vector2 next : points) {
        float length = Vector2::Distance(at, next);
        // Truncation can make the real step a little longer than kStep: a length of 2.0 gives 16
        // steps of 0.125. The minimum of 1 avoids dividing by zero when a point repeats.
        int steps = std::max(1, static_cast<int>(length / kStep));
        Vector2 from = at;
        for (int i = 1; i <= steps; ++i) {
            // Interpolating from the fixed start of the segment keeps rounding errors from adding
            // up, and the last step lands on the point.
            at = from + (next - from) * (static_cast<float>(i) / static_cast<float>(steps));
            Move(at);
            Frames(1);
        }
    }
    Frames(20);  // the hand catches up
    // Without release the pointer stays down at the last point, so a test can go on with Move or
    // Up.
    if (release) {
        Up(at);
        Frames(1);
    }
}

void GameWorld::PlayFromHome() {
    Tap("Canvas/Home/Content/Play");
    WaitForPlay();
}

void GameWorld::WaitForPlay(int limit) {
    // Frames run by Tap while declining an offer are not counted against the limit.
    for (int i = 0; i < limit && gc().gameState != GameState::play; ++i) {
        Frames(1);
        if (declineSkinOffer && Shown("Canvas/OfferSkin/Content"))
            Tap("Canvas/OfferSkin/Content/Card/NoThanks");
    }
    ASSERT_EQ(gc().gameState, GameState::play);
    ASSERT_TRUE(gc().mapController);
}

// The fixture's walls, in world units at play (the level root sits 0.25 lower): the lower one reaches
// from the left edge to x 0.8 at y -1.5..-1.0, the upper one from x -0.8 to the right edge at y 1.1..1.6;
// the guard stands at (2.35, 0.05). The hand is 0.4 round.
void GameWorld::WinLevel() {
    // Goes round the lower wall at x 1.3, crosses the gap between the walls, then passes the upper
    // one at x -1.4. Even with 0.4 taken as the radius, the hand's edges reach 0.9 and -1.0, clear
    // of the wall ends at 0.8 and -0.8.
    Drag({{1.3f, -2.3f}, {1.3f, -0.3f}, {-1.4f, 0.3f}, {-1.4f, 2.3f}, {1.5f, 2.75f}});
}

void GameWorld::LoseLevel() {
    // Rounds the lower wall as WinLevel does, then heads right to the guard's own position.
    Drag({{1.3f, -2.3f}, {1.3f, -0.3f}, {2.35f, 0.05f}});
}

// Returns an empty path unless Open was given a display. The file lasts only until TearDown
// deletes the folder.
std::string GameWorld::SaveFrame(const std::string& name) {
    if (!display) return {};
    fs::path file = root / (name + ".png");
    display->Clear({0.0f, 0.0f, 0.0f, 1.0f});  // the state now, drawn again
    // Draws without an engine frame, so taking a picture does not advance the game.
    Platform::Renderer2D::Instance().DrawFrame();
    std::string error;
    EXPECT_TRUE(display->SaveScreenshot(file.string(), error)) << error;
    if (const char* dir = std::getenv("LONGARM_SHOTS"); dir && *dir) {
        std::error_code ec;
        // With the error code overload, a copy that fails neither throws nor fails the test.
        fs::copy_file(file, fs::path(dir) / file.filename(), fs::copy_options::overwrite_existing, ec);
    }
    return file.string();
}

int GameWorld::Count(const std::string& png, int x0, int y0, int x1, int y1, bool (*test)(Rgb)) const {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot read " << png << ": " << IMG_GetError();
        return 0;
    }
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which the indexing
    // below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int n = 0;
    // The rectangle is clipped to the picture, and a null surface skips the loop, giving 0.
    for (int y = std::max(0, y0); s && y < std::min(y1, s->h); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, s->w); ++x) {
            // Rows are pitch bytes apart, which may exceed width * 4 because of padding.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (test({p[0], p[1], p[2]})) ++n;
        }
    SDL_FreeSurface(s);
    return n;
}

long GameWorld::Requests(const std::string& what) const {
    auto* sound = SoundMusicController::instance;
    // Counts exact matches in the controller's request list, or gives 0 while no controller
    // exists.
    return sound ? std::count(sound->requests.begin(), sound->requests.end(), what) : 0;
}

}  // namespace GameTest
