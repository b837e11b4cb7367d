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

SDL_Texture* UITexture::MakeTexture(SDL_Renderer* renderer, SDL_Surface* pixels) {
    texture_ = SDL_CreateTextureFromSurface(renderer, pixels);
    if (!texture_) return nullptr;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    renderer_ = renderer;
    Live().insert(this);
    return texture_;
}

SDL_Texture* UITexture::TextureFor(SDL_Renderer* renderer) {
    if (!surface || !renderer) return nullptr;
    if (texture_ && (renderer_ != renderer || tinted_)) DropTexture();
    tinted_ = false;
    return texture_ ? texture_ : MakeTexture(renderer, surface);
}

SDL_Texture* UITexture::TintedFor(SDL_Renderer* renderer, SDL_Color tint) {
    if (!surface || !renderer) return nullptr;
    const bool same =
        tinted_ && tint.r == tint_.r && tint.g == tint_.g && tint.b == tint_.b && tint.a == tint_.a;
    if (texture_ && renderer_ == renderer && same) return texture_;
    DropTexture();
    SDL_Surface* tinted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!tinted) return nullptr;
    // Each channel times the tint's, alpha included (a straight-alpha surface stays one).
    const Uint32 tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    auto scale = [](Uint32 v, Uint32 by) { return (v * by + 127) / 255; };
    for (int y = 0; y < tinted->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(tinted->pixels) + y * tinted->pitch);
        for (int x = 0; x < tinted->w; ++x) {
            const Uint32 p = row[x];
            row[x] = scale(p >> 24, ta) << 24 | scale((p >> 16) & 255, tr) << 16 |
                     scale((p >> 8) & 255, tg) << 8 | scale(p & 255, tb);
        }
    }
    SDL_Texture* made = MakeTexture(renderer, tinted);
    SDL_FreeSurface(tinted);
    tinted_ = made != nullptr;
    tint_ = tint;
    return made;
}

void UITexture::DropTexture() {
    if (!texture_) return;
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    tinted_ = false;
    Live().erase(this);
}

void UITexture::Reset() {
    SetSurface(nullptr);
}

}  // namespace Platform
