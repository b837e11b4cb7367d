#include "platform/gui/backend/UITexture.h"

#include <unordered_set>

#include "platform/render/backend/RenderContext.h"

namespace Platform {
namespace {

// Every UITexture holding a texture, so a renderer change can free them all.
std::unordered_set<UITexture*>& Live() {
    static auto& live = *new std::unordered_set<UITexture*>;  // never destroyed: texts may outlive statics
    static bool listening = false;
    if (!listening) {
        listening = true;
        Backend::AddRendererChangeListener([] {
            auto copy = live;
            for (UITexture* t : copy) t->DropTexture();
        });
    }
    return live;
}

}  // namespace

UITexture::~UITexture() {
    Reset();
}

void UITexture::SetSurface(SDL_Surface* s) {
    DropTexture();
    if (surface) SDL_FreeSurface(surface);
    surface = s;
    ++version;
}

SDL_Texture* UITexture::TextureFor(SDL_Renderer* renderer) {
    if (!surface || !renderer) return nullptr;
    if (texture_ && renderer_ != renderer) DropTexture();
    if (!texture_) {
        texture_ = SDL_CreateTextureFromSurface(renderer, surface);
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        renderer_ = renderer;
        Live().insert(this);
    }
    return texture_;
}

void UITexture::DropTexture() {
    if (!texture_) return;
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    Live().erase(this);
}

void UITexture::Reset() {
    SetSurface(nullptr);
}

}  // namespace Platform
