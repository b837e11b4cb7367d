#include "platform/render/Renderer2D.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/backend/ImageApi.h"
#include "platform/render/backend/RasterCache.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/SpritePass.h"
#include "platform/render/backend/TextureCache.h"

namespace Platform {

namespace {

SDL_Renderer* currentRenderer = nullptr;

std::vector<std::function<void()>>& RendererChangeListeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

Backend::SpritePass& WorldPass() {
    static Backend::SpritePass pass;
    return pass;
}

}  // namespace

SDL_Renderer* Backend::CurrentRenderer() {
    return currentRenderer;
}

void Backend::SetCurrentRenderer(SDL_Renderer* renderer) {
    if (renderer == currentRenderer) return;
    for (auto& listener : RendererChangeListeners()) listener();
    WorldPass().ReleaseTargets();
    Textures().SetRenderer(renderer);
    currentRenderer = renderer;
}

void Backend::RecordDrawCalls(std::vector<DrawCall>* into) {
    WorldPass().SetRecorder(into);
}

void Backend::AddRendererChangeListener(std::function<void()> listener) {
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

Renderer2D::Renderer2D() {
    AddPass([this] { DrawWorld(); }, kWorldPass);
}

int Renderer2D::AddPass(std::function<void()> pass, int order, std::function<bool()> coversScreen,
                        Signature signature) {
    int id = nextPassId_++;
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, Pass{id, order, std::move(pass), std::move(coversScreen), std::move(signature)});
    drawnSignature_.reset();
    return id;
}

bool Renderer2D::ScreenCovered() {
    if (coverFrame_ == Time::frameCount) return coverOrder_ > std::numeric_limits<int>::min();
    coverFrame_ = Time::frameCount;
    coverOrder_ = std::numeric_limits<int>::min();
    if (!currentRenderer) return false;
    // From the top pass down: the first that covers hides everything below it.
    for (size_t i = passes_.size(); i-- > 0;)
        if (passes_[i].covers && passes_[i].covers()) {
            coverOrder_ = passes_[i].order;
            return true;
        }
    return false;
}

void Renderer2D::RemovePass(int id) {
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }),
                  passes_.end());
    drawnSignature_.reset();
}

bool Renderer2D::FrameUnchanged() {
    const bool covered = ScreenCovered();
    signatureFrame_ = Time::frameCount;
    frameSignature_.reset();
    if (!currentRenderer) return false;
    int output[2] = {0, 0};
    SDL_GetRendererOutputSize(currentRenderer, &output[0], &output[1]);
    const Vector2 screen = ScreenSize();
    const unsigned long long textures = Backend::Textures().generation();
    Backend::PixelHasher hash(0x6672616d65ull);
    hash.Add(output, sizeof output);
    hash.Add(&screen, sizeof screen);
    hash.Add(&textures, sizeof textures);
    hash.Add(&covered, sizeof covered);
    for (const Pass& p : passes_) {
        if (p.order < coverOrder_) continue;  // hidden under a backdrop
        std::optional<std::uint64_t> drawn = p.signature ? p.signature() : std::nullopt;
        if (!drawn) return false;
        hash.Add(&p.id, sizeof p.id);
        hash.Add(&*drawn, sizeof *drawn);
    }
    frameSignature_ = hash.Finish();
    return drawnSignature_ == frameSignature_;
}

void Renderer2D::DrawFrame() {
    stats_ = Stats{};
    if (!currentRenderer) return;
    ScreenCovered();
    for (size_t i = 0; i < passes_.size(); ++i)
        if (passes_[i].order >= coverOrder_) passes_[i].fn();
    coverFrame_ = -1;  // asked again for the next frame drawn, also within one engine frame
    drawnSignature_ = signatureFrame_ == Time::frameCount ? frameSignature_ : std::nullopt;
    signatureFrame_ = -1;
    Backend::Textures().EndFrame();
    stats_.textureBytes = Backend::Textures().bytes();
}

Renderer2D::View Renderer2D::CurrentView() const {
    Camera* camera = Camera::main();
    if (!camera) return fallbackView_;
    View v;
    v.centre = camera->transform().position().XY();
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

void Renderer2D::DrawWorld() {
    Vector2 screen = ScreenSize();
    // The main camera clears its view (the logical area; letterbox bars stay the display's).
    if (Camera* camera = Camera::main()) {
        const Color& c = camera->backgroundColor;
        auto channel = [](float v) {
            return static_cast<Uint8>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
        };
        SDL_BlendMode saved;
        SDL_GetRenderDrawBlendMode(currentRenderer, &saved);
        SDL_SetRenderDrawBlendMode(currentRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(currentRenderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        SDL_FRect all{0.0f, 0.0f, screen.x, screen.y};
        SDL_RenderFillRectF(currentRenderer, &all);
        SDL_SetRenderDrawBlendMode(currentRenderer, saved);
    }
    WorldPass().Draw(currentRenderer, Backend::Textures(), CurrentView(), screen, stats_);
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
    WorldPass().ReleaseTargets();
    Backend::Textures().Clear();
}

}  // namespace Platform
