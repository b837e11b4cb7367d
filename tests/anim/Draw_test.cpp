// The two skeletal animation components on a software renderer: the world one through the sprite pass
// (placed by its transform, ordered among sprites), the interface one fitted into its rectangle; and the
// per-frame work allocating nothing once it runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "AnimFixture.h"
#include "platform/anim/SkeletalAnimation.h"
#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

namespace {
// Constant-initialised, so operator new can already count calls made by the static constructors of
// other files.
std::atomic<long> allocations{0};
}

// The replacement pairs malloc with free; g++ cannot see that through the inlined calls in this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation of the test program (the steady-state test reads it around its frames). Every
// plain form is replaced, so no block goes from one allocator family to another.
namespace {
// malloc(0) may return null, which operator new would take for a failure, so at least one byte is
// requested. Relaxed order is enough because only the total matters.
void* Allocate(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace
// Plain new must not return null, so a failed malloc becomes bad_alloc; the nothrow forms below
// hand the null back.
void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// free needs no size; the sized forms exist because the compiler may call them in place of the
// plain ones.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace AnimTest;
using namespace Platform;

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult Is(Rgb got, Rgb want, int tolerance = 12) {
    // Each channel is compared by itself with room for rounding in blending: 127 passes for 128,
    // while full red and black are 255 apart.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// One bone "arm" 100 units right of the root carrying a 100 x 50 white box tinted red; "turn" turns the
// arm 90 degrees. A second skeleton file has three boxes side by side for the interface.
const char* kBox = R"({
  "version": 1,
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100}],
  "slots": [{"name": "box", "bone": "arm", "attachment": "box", "color": "#ff0000"}],
  "skins": {"default": {"box": {"box": {"sprite": "sprites/white.svg", "width": 100, "height": 50}}}},
  "animations": {"turn": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]}}},
                 "spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 360}]}},
                          "slots": {"box": {"alpha": [{"time": 0, "alpha": 1}, {"time": 0.5, "alpha": 0.5},
                                                      {"time": 1, "alpha": 1}]}}}}
})";
// In skeleton units the left box covers x 0 to 100, the right one 100 to 200, and the dot 90 to
// 110, across the seam. The hide animation has a single key at time 0 whose null name empties the
// right slot.
const char* kRow = R"({
  "version": 1,
  "bounds": [0, 0, 200, 100],
  "bones": [{"name": "root"}],
  "slots": [{"name": "left", "bone": "root", "attachment": "box", "color": "#ff0000"},
            {"name": "right", "bone": "root", "attachment": "box", "color": "#0000ff"},
            {"name": "dot", "bone": "root", "attachment": "dot", "color": "#00ff00"}],
  "skins": {"default": {"left": {"box": {"sprite": "sprites/white.svg", "x": 50, "y": 50, "width": 100, "height": 100}},
                        "right": {"box": {"sprite": "sprites/white.svg", "x": 150, "y": 50, "width": 100, "height": 100}},
                        "dot": {"dot": {"sprite": "sprites/white.svg", "x": 100, "y": 50, "width": 20, "height": 20}}}},
  "animations": {"hide": {"slots": {"right": {"attachment": [{"time": 0, "name": null}]}}}}
})";

// Draws into a memory surface through SDL's software renderer, so tests can read single pixels.
// SetUp writes the sprites and skeletons under a temporary assets root; Open must run before Draw
// or Pixel, since it makes the surface and the renderer they use.
class AnimDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        dir = std::filesystem::temp_directory_path() / ("longarm_anim_draw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sprites");
        std::filesystem::create_directories(dir / "anim");
        // White, so that a slot's tint comes out unchanged as the drawn colour.
        std::ofstream(dir / "sprites/white.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
               R"(<rect width="100" height="100" fill="#ffffff"/></svg>)";
        std::ofstream(dir / "anim/box.json") << kBox;
        // The same skeleton with a setup picture: a green square over the bounds while it rests.
        std::ofstream(dir / "sprites/green.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
               R"(<rect width="100" height="100" fill="#00ff00"/></svg>)";
        std::string still = kBox;
        // 13 is the length of the text being replaced, so the version key is written again
        // together with the new setupSprite key.
        still.replace(still.find("\"version\": 1,"), 13,
                      R"("version": 1, "setupSprite": "sprites/green.svg",)");
        std::ofstream(dir / "anim/still.json") << still;
        std::ofstream(dir / "anim/row.json") << kRow;
        Assets::SetRoot(dir.string());
        SkeletonLoader::ClearCache();
        Backend::Textures().Clear();
    }
    void TearDown() override {
        Engine::Instance().Reset();
        // The renderer is detached from the backend before it is destroyed, and destroyed before
        // the surface it draws into.
        Backend::SetCurrentRenderer(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SkeletonLoader::ClearCache();
        Assets::SetRoot("");
        // Screen is shared by the whole program and AnimUiDraw changes it, so the size is put back
        // for the tests that follow.
        Screen::width = 1080;
        Screen::height = 1920;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        SDL_Quit();
    }
    // A failed check leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. With a logical size, SDL scales those coordinates to the real surface; with 0
    // drawing is one to one.
    void Open(int w, int h, int logicalW = 0, int logicalH = 0) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        if (logicalW > 0) SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
        Backend::SetCurrentRenderer(renderer);
    }
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Renderer2D::Instance().DrawFrame();
        // SDL may hold draw calls in a batch; without the flush the surface could still show the
        // earlier picture.
        SDL_RenderFlush(renderer);
    }
    Rgb Pixel(int x, int y) const {
        // pitch is the row length in bytes and a pixel has 4, so the division gives the pixels of
        // a row. y counts down from the top, and ARGB8888 keeps red in bits 16 to 23.
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
    std::filesystem::path dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// 200 x 400 pixels, orthographic size 5: 40 pixels a world unit, the world origin at (100, 200); 100
// skeleton units a world unit.
TEST_F(AnimDraw, WorldAnimationPlacedByItsTransformAndBones) {
    ASSERT_NO_FATAL_FAILURE(Open(200, 400));
    Renderer2D::Instance().SetFallbackView({{0.0f, 0.0f}, 5.0f});
    struct Case {
        const char* name;
        Vector2 position;
        float rotation;
        const char* animation;
        int inX, inY;    // inside the box
        int outX, outY;  // just outside it
    };
    // The box is 40 x 20 pixels centred 40 pixels right of the object.
    const Case cases[] = {
        {"setup pose", {0, 0}, 0, "", 140, 200, 140, 214},
        {"moved object", {-1, 1}, 0, "", 100, 160, 100, 174},
        {"turned bone", {0, 0}, 0, "turn", 140, 215, 152, 200},
        {"turned object", {0, 0}, 90, "", 100, 160, 114, 160},
    };
    // In the setup pose the box covers x 120 to 160 and y 190 to 210, so y 214 is just below it.
    // Turning the bone swaps the sides about the same centre: x 130 to 150, y 180 to 220, which
    // takes in 215. Turning the object swings the arm upward as well, which moves the centre to
    // (100, 160).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's object, which would otherwise be drawn too and upset the
        // count of one sprite.
        Engine::Instance().Reset();
        auto* o = GameObject::Create("anim");
        o->transform().SetPosition({c.position.x, c.position.y, 0.0f});
        o->transform().SetRotation(c.rotation);
        auto* a = o->AddComponent<SkeletalAnimation>();
        a->dataFile = "anim/box.json";
        if (*c.animation) a->SetAnimation(0, c.animation, true);
        // No engine frame runs here, so Refresh is what applies the animation to the pose before
        // drawing.
        a->Refresh();
        Draw();
        EXPECT_TRUE(Is(Pixel(c.inX, c.inY), kRed));
        EXPECT_TRUE(Is(Pixel(c.outX, c.outY), kBlack));
        EXPECT_EQ(Renderer2D::Instance().lastFrame().spritesDrawn, 1);
    }
}

TEST_F(AnimDraw, AtRestTheSetupSpriteStandsInForTheParts) {
    ASSERT_NO_FATAL_FAILURE(Open(200, 400));
    Renderer2D::Instance().SetFallbackView({{0.0f, 0.0f}, 5.0f});
    auto* a = GameObject::Create("anim")->AddComponent<SkeletalAnimation>();
    a->dataFile = "anim/still.json";
    // The bounds are the box's: 40 x 20 pixels centred 40 pixels right of the object.
    Draw();
    EXPECT_TRUE(Is(Pixel(140, 200), kGreen));
    EXPECT_TRUE(Is(Pixel(140, 214), kBlack));
    a->SetAnimation(0, "turn", true);
    a->Refresh();
    Draw();
    EXPECT_TRUE(Is(Pixel(140, 215), kRed)) << "posed: the parts";
    // With no track left the skeleton counts as at rest, and the single picture returns although
    // the arm was turned a moment ago.
    a->state()->ClearTracks();
    a->Refresh();
    Draw();
    EXPECT_TRUE(Is(Pixel(140, 200), kGreen)) << "at rest again";

    auto* ui = GameObject::Create("ui");
    ui->AddComponent<RectTransform>()->sizeDelta = {100.0f, 50.0f};
    auto* still = ui->AddComponent<SkeletalUiAnimation>();
    still->dataFile = "anim/still.json";
    UIMesh mesh;
    still->PopulateMesh(mesh, 1.0f);
    ASSERT_EQ(mesh.spriteQuads.size(), 1u);
    EXPECT_EQ(*mesh.spriteQuads[0].sprite, "sprites/green.svg");
    // Vertices 0 and 2 are opposite corners of the quad, so their x distance is its width, here
    // that of the 100 x 50 rectangle.
    EXPECT_NEAR(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 100.0f, 1e-3f)
        << "over the rectangle";
    still->SetAnimation(0, "turn", true);
    still->Refresh();
    // PopulateMesh adds to the mesh, so the earlier quad has to go before counting again.
    mesh.Clear();
    still->PopulateMesh(mesh, 1.0f);
    ASSERT_EQ(mesh.spriteQuads.size(), 1u);
    EXPECT_EQ(*mesh.spriteQuads[0].sprite, "sprites/white.svg");
}

TEST_F(AnimDraw, WorldAnimationSortsAmongSprites) {
    ASSERT_NO_FATAL_FAILURE(Open(200, 400));
    Renderer2D::Instance().SetFallbackView({{0.0f, 0.0f}, 5.0f});
    auto* so = GameObject::Create("sprite");
    // One unit right puts the sprite on the box's centre, pixel (140, 200). Its half unit is 20
    // pixels, x 130 to 150, so x 125 is covered by the box alone.
    so->transform().SetPosition({1.0f, 0.0f, 0.0f});
    auto* sprite = so->AddComponent<SpriteRenderer>();
    sprite->sprite = "sprites/white.svg";
    sprite->size = {0.5f, 0.5f};
    sprite->color = {0.0f, 1.0f, 0.0f, 1.0f};
    sprite->sortingOrder = 1;
    auto* a = GameObject::Create("anim")->AddComponent<SkeletalAnimation>();
    a->dataFile = "anim/box.json";
    struct Case {
        int order;
        Rgb centre;
    };
    for (const Case& c : {Case{0, kGreen}, Case{2, kRed}, Case{1, kRed}}) {  // ties: the later-made on top
        SCOPED_TRACE(c.order);
        a->sortingOrder = c.order;
        Draw();
        EXPECT_TRUE(Is(Pixel(140, 200), c.centre));
        EXPECT_TRUE(Is(Pixel(125, 200), kRed)) << "the box is wider than the sprite";
    }
    a->gameObject().SetActive(false);
    Draw();
    EXPECT_TRUE(Is(Pixel(125, 200), kBlack)) << "an inactive animation draws nothing";
}

// A 216 x 384 output for the 1080 x 1920 layout: 0.2 pixels a canvas unit.
class AnimUiDraw : public AnimDraw {
  protected:
    void SetUp() override {
        AnimDraw::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open(216, 384, 1080, 1920));
        Screen::width = 216;
        Screen::height = 384;
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        auto* o = GameObject::Create("Row");
        o->transform().SetParent(&canvasObject->transform(), false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = {400.0f, 300.0f};  // taller than the row's shape: the row is fitted by its width
        anim = o->AddComponent<SkeletalUiAnimation>();
        anim->dataFile = "anim/row.json";
        anim->preserveAspect = true;
    }
    Rgb At(float x, float y) const {
        // Canvas y grows upward and pixel y downward, hence the flip: (400, 960) reads pixel (80,
        // 192).
        return Pixel(static_cast<int>(x * 0.2f), static_cast<int>((1920.0f - y) * 0.2f));
    }
    SkeletalUiAnimation* anim = nullptr;
};

TEST_F(AnimUiDraw, FitsTheBoundsIntoItsRectangleInSlotOrder) {
    Draw();
    // 200 x 100 units fit 400 x 300 at 2x: red over x 340..540, blue over 540..740, y 860..1060; the green
    // dot (40 x 40 at the middle) is drawn last, on top.
    EXPECT_TRUE(Is(At(400, 960), kRed));
    EXPECT_TRUE(Is(At(680, 960), kBlue));
    EXPECT_TRUE(Is(At(540, 960), kGreen));
    EXPECT_TRUE(Is(At(300, 960), kBlack));
    // The rectangle reaches up to y 1110 but the fitted row only to 1060, so 1100 lies in the
    // spare part and 1040 still on the row.
    EXPECT_TRUE(Is(At(400, 1100), kBlack)) << "the rectangle's spare height stays empty";
    EXPECT_TRUE(Is(At(400, 1040), kRed));

    anim->color = {1.0f, 1.0f, 1.0f, 0.5f};
    Draw();
    // Half alpha over black halves the red: 255 x 0.5 is about 128.
    EXPECT_TRUE(Is(At(400, 960), {128, 0, 0}));

    anim->color = {1.0f, 1.0f, 1.0f, 1.0f};
    anim->SetAnimation(0, "hide", false);
    anim->Refresh();
    Draw();
    EXPECT_TRUE(Is(At(680, 960), kBlack)) << "a keyed attachment clears the slot";
    // Nothing refreshes the component between these calls and Draw, so the picture shows the slots
    // just as the two calls leave them, without the hide track being applied again.
    anim->SetSlotsToSetupPose();
    ASSERT_TRUE(anim->ClearAttachment("left"));
    Draw();
    EXPECT_TRUE(Is(At(680, 960), kBlue)) << "setup pose: the right box is back";
    EXPECT_TRUE(Is(At(400, 960), kBlack)) << "cleared by code";
}

TEST_F(AnimUiDraw, StartsItsAnimationAndRunsWithTheFrames) {
    // The row is only put out of the way; its parent, the canvas, also holds the new object.
    anim->gameObject().SetActive(false);
    auto* o = GameObject::Create("Box");
    o->transform().SetParent(&anim->transform().parent()->gameObject().transform(), false);
    o->AddComponent<RectTransform>()->sizeDelta = {400.0f, 400.0f};
    auto* box = o->AddComponent<SkeletalUiAnimation>();
    box->dataFile = "anim/box.json";
    box->animation = "spin";
    box->loop = true;
    box->timeScale = 0.5f;
    // 30 frames of 1/60 s give 0.5 s, halved by timeScale to 0.25 on the track. A quarter of the
    // turn is 90 degrees, and alpha is halfway from 1 to 0.5, so 0.75.
    for (int i = 0; i < 30; ++i) Engine::Instance().Frame(1.0f / 60.0f);
    ASSERT_NE(box->state(), nullptr);
    TrackEntry* e = box->state()->GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animation->name, "spin");
    EXPECT_NEAR(e->trackTime, 0.25f, 1e-3f) << "half a second of frames at time scale 0.5";
    EXPECT_NEAR(box->skeleton()->FindBone("arm")->rotation, 90.0f, 0.5f) << "posed in the late update";
    EXPECT_NEAR(box->skeleton()->FindSlot("box")->color.a, 0.75f, 1e-2f);
}

TEST_F(AnimUiDraw, SteadyFramesAllocateNothing) {
    auto* o = GameObject::Create("Box");
    o->transform().SetParent(&anim->transform().parent()->gameObject().transform(), false);
    o->AddComponent<RectTransform>()->sizeDelta = {400.0f, 400.0f};
    auto* box = o->AddComponent<SkeletalUiAnimation>();
    box->dataFile = "anim/box.json";
    box->animation = "spin";
    int completes = 0;
    // state() is dereferenced before any frame has run, so it has to load the file on demand.
    box->state()->listener = [&](TrackEntry&, AnimationEvent) { ++completes; };
    box->state()->defaultMix = 0.2f;
    UIMesh mesh;
    // Runs update, pose and mesh building by hand, without the engine's frame, so that only this
    // work is counted. Clearing the mesh must keep its storage, or each frame would allocate
    // again.
    auto frame = [&] {
        box->state()->Update(1.0f / 60.0f);
        box->Refresh();
        anim->Refresh();
        mesh.Clear();
        box->PopulateMesh(mesh, 1.0f);
        anim->PopulateMesh(mesh, 1.0f);
    };
    for (int i = 0; i < 120; ++i) frame();  // warm: vectors grown, first loops done
    long before = allocations.load();
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_EQ(allocations.load() - before, 0);
    // Both loops together make 420 frames, 7 seconds of a 1-second animation; asking for 6 leaves
    // room for a last loop that ends just late.
    EXPECT_GE(completes, 6) << "completion events went out meanwhile";
    // One quad from the box and three from the row, which share the mesh.
    EXPECT_EQ(mesh.spriteQuads.size(), 4u);
}

}  // namespace
