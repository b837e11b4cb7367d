#include "platform/render/Renderer2D.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/backend/DrawBackend.h"
#include "platform/render/backend/DrawList.h"
#include "platform/render/backend/ImageApi.h"
#include "platform/render/backend/RasterCache.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/SdlAccess.h"
#include "platform/render/backend/SpritePass.h"
#include "platform/render/backend/TextureCache.h"

namespace Platform {

namespace {

// Borrowed: nothing here destroys it. Null means that there is nowhere to draw.
SDL_Renderer* currentRenderer = nullptr;

std::vector<std::function<void()>>& RendererChangeListeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

Backend::SpritePass& WorldPass() {
    static Backend::SpritePass pass;
    return pass;
}

// The backends: the software renderer has one of its own; `screenBackend` is the current renderer's.
Backend::DrawBackend accelerated;
Backend::SoftwareBackend software;
Backend::DrawBackend* screenBackend = &accelerated;

Backend::DrawBackend& ScreenBackend() {
    return *screenBackend;
}

Backend::DrawBackend& BackendOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    const bool soft =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return soft ? static_cast<Backend::DrawBackend&>(software) : accelerated;
}

// Gives the art items [from, to) of `list` their textures: all of them rasterised in one batch first.
// `wanted` is scratch, kept by the caller so that a frame allocates nothing once it has grown.
void ResolveArt(Backend::DrawList& list, std::size_t from, std::size_t to, Backend::TextureCache& cache,
                std::vector<Backend::TextureRequest>& wanted) {
    auto& items = list.mutableItems();
    to = std::min(to, items.size());
    wanted.clear();
    for (std::size_t i = from; i < to; ++i)
        if (items[i].art && !items[i].texture)
            wanted.push_back({items[i].art, items[i].artWidth, items[i].artHeight});
    if (wanted.empty()) return;
    cache.Prepare(wanted);
    for (std::size_t i = from; i < to; ++i) {
        Backend::DrawItem& it = items[i];
        if (!it.art || it.texture) continue;
        const Backend::CachedTexture t = cache.ForSize(*it.art, it.artWidth, it.artHeight);
        it.opaque = t.opaque;
        it.texture = Backend::DrawList::PartFromUv(it, t.width, t.height) ? t.texture : nullptr;
        if (!it.texture) it.count = 0;  // triangles without their art are not drawn untextured
        it.art = nullptr;               // made (or nothing to draw)
    }
}

// The last item of `list` that covers the whole screen, or -1. Art that may cover is made to learn whether
// it is opaque, in one batch with everything drawn above it (shown whatever it turns out to be), so that a
// first frame waits for its slowest raster, not for the backdrop and then the rest.
long FindCover(Backend::DrawList& list, Backend::TextureCache& cache,
               std::vector<Backend::TextureRequest>& wanted) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list.SpansScreen(i)) continue;
        if (list.items()[i].art && !list.items()[i].texture) ResolveArt(list, i, list.size(), cache, wanted);
        if (list.Covers(i)) return static_cast<long>(i);
    }
    return -1;
}

}  // namespace

struct Renderer2D::Frame {
    std::vector<Backend::DrawList> passes;        // one per pass, in pass order
    Backend::DrawList list;                       // the frame: what is not hidden of them, in draw order
    std::vector<Backend::TextureRequest> wanted;  // scratch of ResolveArt
};

SDL_Renderer* Backend::CurrentRenderer() {
    return currentRenderer;
}

void Backend::SetCurrentRenderer(SDL_Renderer* renderer) {
    if (renderer == currentRenderer) return;
    for (auto& listener : RendererChangeListeners()) listener();
    ScreenBackend().ReleaseTargets();
    Textures().SetRenderer(renderer);
    currentRenderer = renderer;
    screenBackend = &BackendOf(renderer);
}

void Backend::AddRendererChangeListener(std::function<void()> listener) {
    // Listeners stay registered for good, so whatever they capture must remain valid for later
    // renderer changes.
    if (listener) RendererChangeListeners().push_back(std::move(listener));
}

Backend::TextureCache& Backend::Textures() {
    static TextureCache cache;
    return cache;
}

Renderer2D& Renderer2D::Instance() {
    static Renderer2D renderer;
    return renderer;
}

Renderer2D::Renderer2D() : frame_(std::make_unique<Frame>()) {
    AddPass([this](Backend::DrawList& list) { BuildWorld(list); }, kWorldPass);
}

Renderer2D::~Renderer2D() = default;

int Renderer2D::AddPass(Build build, int order) {
    int id = nextPassId_++;
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, Pass{id, order, std::move(build)});
    builtFrame_ = -1;
    drawnSignature_.reset();
    return id;
}

void Renderer2D::RemovePass(int id) {
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }),
                  passes_.end());
    builtFrame_ = -1;
    drawnSignature_.reset();
}

void Renderer2D::BuildFrame() {
    if (builtFrame_ == Time::frameCount) return;
    builtFrame_ = Time::frameCount;
    stats_ = Stats{};
    stats_.textureBytes = Backend::Textures().bytes();  // also for a frame that goes undrawn
    covered_ = false;
    Frame& f = *frame_;
    f.list.Clear();
    if (!currentRenderer) return;
    // The output, and the screen (the logical area) in it.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(currentRenderer, &outW, &outH);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(currentRenderer, &sx, &sy);
    const float scale = sx > 0.0f ? sx : 1.0f;
    SDL_Rect vp{0, 0, 0, 0};
    SDL_RenderGetViewport(currentRenderer, &vp);
    const Vector2 screen = ScreenSize();
    const float offX = static_cast<float>(vp.x) * scale, offY = static_cast<float>(vp.y) * scale;

    Backend::TextureCache& cache = Backend::Textures();
    f.passes.resize(passes_.size());
    std::size_t first = 0;  // the lowest pass not hidden
    for (std::size_t i = passes_.size(); i-- > 0;) {
        Backend::DrawList& part = f.passes[i];
        part.Begin(outW, outH, scale, offX, offY, screen.x, screen.y);
        passes_[i].build(part);
        part.Clip(nullptr);  // a pass's cut ends with it
        const long cover = FindCover(part, cache, f.wanted);
        if (cover >= 0) {
            stats_.itemsHidden = static_cast<int>(cover);
            stats_.passesHidden = static_cast<int>(i);
            part.DropBefore(static_cast<std::size_t>(cover));
            covered_ = true;
            first = i;
            break;
        }
    }
    f.list.Begin(outW, outH, scale, offX, offY, screen.x, screen.y);
    for (std::size_t i = first; i < passes_.size(); ++i) f.list.Append(f.passes[i]);
    ResolveArt(f.list, 0, f.list.size(), cache, f.wanted);
    frameSignature_ = f.list.Signature(0x6672616d65ull ^ cache.generation());
}

bool Renderer2D::ScreenCovered() {
    BuildFrame();
    return covered_;
}

bool Renderer2D::FrameUnchanged() {
    BuildFrame();
    return currentRenderer && drawnSignature_ == frameSignature_;
}

void Renderer2D::DrawFrame() {
    if (!currentRenderer) return;
    BuildFrame();
    stats_.maskRuns = ScreenBackend().Draw(currentRenderer, frame_->list);
    builtFrame_ = -1;  // built again for the next frame drawn, also within one engine frame
    drawnSignature_ = frameSignature_;
    Backend::Textures().EndFrame();
    stats_.textureBytes = Backend::Textures().bytes();
}

const Backend::DrawList& Renderer2D::frameList() const {
    return frame_->list;
}

Renderer2D::View Renderer2D::CurrentView() const {
    Camera* camera = Camera::main();
    if (!camera) return fallbackView_;
    View v;
    v.centre = camera->transform().position().XY();
    // A camera size of zero or less takes the fallback size but keeps the camera's centre.
    v.orthographicSize =
        camera->orthographicSize > 0.0f ? camera->orthographicSize : fallbackView_.orthographicSize;
    return v;
}

Vector2 Renderer2D::ScreenSize() const {
    if (!currentRenderer) return {};
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(currentRenderer, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(currentRenderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer2D::BuildWorld(Backend::DrawList& list) {
    // The main camera clears its view (the logical area; letterbox bars stay the display's).
    if (Camera* camera = Camera::main()) {
        const Color& c = camera->backgroundColor;
        const SDL_FPoint at = list.ToOutput(0.0f, 0.0f);
        list.Fill(
            SDL_FRect{at.x, at.y, list.screenWidth() * list.scale(), list.screenHeight() * list.scale()},
            Backend::ToSdlColor(c.r, c.g, c.b, c.a), false);
    }
    WorldPass().Build(list, Backend::Textures(), CurrentView(), stats_);
}

bool Renderer2D::AddImage(const std::string& name, std::string bytes, std::string& error) {
    return Backend::Textures().AddImage(name, std::move(bytes), error);
}

void Renderer2D::SetRasterCache(const std::string& directory, const std::string& baked) {
    Backend::Textures().SetRasterCache(directory, baked);
}

void Renderer2D::PreloadImageLibrary() {
    Backend::PreloadImageLibrary();
}

void Renderer2D::RemoveImage(const std::string& name) {
    Backend::Textures().RemoveImage(name);
}

void Renderer2D::ReleaseTextures() {
    ScreenBackend().ReleaseTargets();
    Backend::Textures().Clear();
}

}  // namespace Platform
