// The level grid while the finger drags it: 200 level buttons (an image and a number each) in a paged
// three-column grid inside a scroll view. Update and layout per frame without drawing, then whole frames on
// the software renderer (540x960 output of the 1080x1920 layout) against a bare SDL loop that copies the
// same sprite and pre-rendered number textures, in the same run.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/ContentSizeFitter.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/GridLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Text.h"
#include "platform/gui/backend/UIPass.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

using namespace Platform;

namespace {

constexpr int kButtons = 200;
constexpr int kColumns = 3;
constexpr float kCell = 300.0f, kSpacing = 30.0f, kPaddingTop = 20.0f, kPaddingBottom = 30.0f;
constexpr float kViewHeight = 5 * (kCell + kSpacing);  // one page of five rows
constexpr float kViewTop = 195.0f;                     // logical y of the view's top edge
constexpr float kBlockLeft = (1080.0f - (3 * kCell + 2 * kSpacing)) * 0.5f;
constexpr int kNumberPixels = 50;  // font size 100 at the 0.5 canvas scale
const char* const kSprite = "sprites/ui_level_open.svg";
const char* const kFont = "fonts/NotoSansCJKKR-Game.otf";

struct Bench {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* content = nullptr;
    TTF_Font* font = nullptr;
    std::vector<SDL_Texture*> numbers;  // the bare loop's pre-rendered texts
    std::vector<SDL_Rect> numberSizes;
    float fingerY = 1500.0f, step = -12.0f;
    long differentPixels = 0;

    Bench() {
        SDL_Init(0);
        TTF_Init();
        Log::SetLevel(Log::Level::Warn);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(renderer, 1080, 1920);
        Backend::SetCurrentRenderer(renderer);
        Assets::SetRoot(LONGARM_ASSETS_DIR);
        Backend::SetAssetRoot(LONGARM_ASSETS_DIR);
        Screen::width = 540;
        Screen::height = 960;
        EventSystem::Instance().SetInputArea(1080, 1920);
        Build();
        // Opened on the third page, then the finger goes down and starts dragging.
        content->SetAnchoredPosition({0, kPaddingTop + 2 * kViewHeight});
        EventSystem::Instance().PointerDown({540, fingerY});
        for (int i = 0; i < 5; ++i) OurFrame();
        std::string path = std::string(LONGARM_ASSETS_DIR) + "/" + kFont;
        font = TTF_OpenFont(path.c_str(), kNumberPixels);
        for (int i = 0; i < kButtons; ++i) {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, std::to_string(i + 1).c_str(), {255, 255, 255, 255});
            numbers.push_back(SDL_CreateTextureFromSurface(renderer, s));
            numberSizes.push_back({0, 0, s ? s->w : 0, s ? s->h : 0});
            SDL_FreeSurface(s);
        }
        // Both loops must put the same picture on the screen (to within edge rounding).
        OurFrame();
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        std::vector<Uint32> ours(px, px + surface->h * surface->pitch / 4);
        BareFrame(false);
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != px[i]) ++differentPixels;
    }

    GameObject* Add(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 position, Vector2 size) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->transform().SetParent(&parent->transform(), false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(position);
        return o;
    }

    void Build() {
        Engine::Instance().Reset();
        GameObject* root = GameObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        GameObject* view =
            Add("Scroll View", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kViewTop}, {0, kViewHeight});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* port = Add("Viewport", view, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        port->AddComponent<RectMask2D>();
        GameObject* c = Add("Content", port, {0, 1}, {1, 1}, {0.5f, 1}, {}, {});
        auto* grid = c->AddComponent<GridLayoutGroup>();
        grid->cellSize = {kCell, kCell};
        grid->spacing = {kSpacing, kSpacing};
        grid->padding = {0, 0, kPaddingTop, kPaddingBottom};
        grid->childAlignment = GridLayoutGroup::Alignment::UpperCenter;
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = kColumns;
        c->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        content = c->GetComponent<RectTransform>();
        scroll->content = content;
        scroll->viewport = port->GetComponent<RectTransform>();
        for (int i = 0; i < kButtons; ++i) {
            GameObject* b = Add("ButtonLevel", c, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {kCell, kCell});
            b->AddComponent<Image>()->sprite = kSprite;
            b->AddComponent<Button>();
            GameObject* label = Add("Text", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
            auto* t = label->AddComponent<Text>();
            t->text = std::to_string(i + 1);
            t->fontSize = 100;
            t->raycastTarget = false;
        }
        canvas->Layout();
    }

    // The finger moves 12 units a frame, up and down over 1000 units, never lifting.
    void Drag() {
        fingerY += step;
        if (fingerY < 500.0f || fingerY > 1500.0f) step = -step;
        EventSystem::Instance().PointerMove({540, fingerY});
    }

    void UpdateAndLayout() {
        Drag();
        Engine::Instance().Frame(1.0 / 60);
        canvas->Layout();
    }

    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }

    void OurFrame() {
        Drag();
        Engine::Instance().Frame(1.0 / 60);
        Clear();
        Renderer2D::Instance().DrawFrame();
        SDL_RenderFlush(renderer);
    }

    // Every cell's sprite and number copied with plain SDL calls, clipped to the view; `visibleOnly` skips
    // the cells outside it, as a program that knows its layout would.
    void BareFrame(bool visibleOnly) {
        Clear();
        float scrolled = content->anchoredPosition().y;
        SDL_Rect clip{0, static_cast<int>(kViewTop), 1080, static_cast<int>(kViewHeight)};
        SDL_RenderSetClipRect(renderer, &clip);
        Backend::CachedTexture sprite = Backend::Textures().ForSize(kSprite, kCell * 0.5f, kCell * 0.5f);
        for (int i = 0; i < kButtons; ++i) {
            float x = kBlockLeft + static_cast<float>(i % kColumns) * (kCell + kSpacing);
            float y =
                kViewTop - scrolled + kPaddingTop + static_cast<float>(i / kColumns) * (kCell + kSpacing);
            if (visibleOnly && (y + kCell <= kViewTop || y >= kViewTop + kViewHeight)) continue;
            SDL_FRect cell{x, y, kCell, kCell};
            SDL_RenderCopyF(renderer, sprite.texture, nullptr, &cell);
            const SDL_Rect& n = numberSizes[static_cast<size_t>(i)];
            float w = static_cast<float>(n.w) * 2.0f, h = static_cast<float>(n.h) * 2.0f;
            SDL_FRect text{x + (kCell - w) * 0.5f, y + (kCell - h) * 0.5f, w, h};
            SDL_RenderCopyF(renderer, numbers[static_cast<size_t>(i)], nullptr, &text);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderFlush(renderer);
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

// Update (input, 200 buttons, the scroll view) and the canvas layout, no drawing: the goal is under 0.5 ms.
void BM_UpdateAndLayout(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.UpdateAndLayout();
    state.counters["buttons"] = kButtons;
}

// The same plus collecting what to draw (masks cull the hidden cells), still without drawing.
void BM_UpdateLayoutAndCull(benchmark::State& state) {
    Bench& b = Shared();
    std::vector<Canvas::Element> elements;
    for (auto _ : state) {
        b.UpdateAndLayout();
        b.canvas->Collect(elements);
        benchmark::DoNotOptimize(elements.data());
    }
    state.counters["drawn_graphics"] = static_cast<double>(elements.size());
}

// Whole frames of both, alternating in one loop so the ratio compares the same conditions: the goal is at
// most 1.5x the bare loop that copies all 200 sprites and texts.
void BM_SideBySide(benchmark::State& state) {
    Bench& b = Shared();
    using Clock = std::chrono::steady_clock;
    double ours = 0, bareAll = 0, bareVisible = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.OurFrame();
        auto t1 = Clock::now();
        b.BareFrame(false);
        auto t2 = Clock::now();
        b.BareFrame(true);
        auto t3 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bareAll += std::chrono::duration<double, std::micro>(t2 - t1).count();
        bareVisible += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bare_us"] = bareAll / n;
    state.counters["bare_visible_us"] = bareVisible / n;
    state.counters["ratio"] = bareAll > 0 ? ours / bareAll : 0;
    state.counters["ratio_visible"] = bareVisible > 0 ? ours / bareVisible : 0;
    state.counters["drawn"] = Backend::LastUiPass().graphicsDrawn;
    state.counters["diff_px"] = static_cast<double>(b.differentPixels);
}

}  // namespace

BENCHMARK(BM_UpdateAndLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateLayoutAndCull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
