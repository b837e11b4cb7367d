/*
 * Turns a surface of pixels into an SDL texture for whichever renderer draws it, and keeps that
 * texture until the pixels, renderer or kind of texture change. A draw asks for either the plain
 * texture or one with a tint multiplied in; one slot holds both kinds, so switching between them
 * rebuilds it. Objects holding a texture sit in a shared set, which a renderer change walks to
 * drop them all, leaving the surfaces to build from again.
 */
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
            // DropTexture erases from the live set, which would invalidate the loop's iterator, so
            // a copy is walked.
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

void UITexture::SetSurface(SDL_Surface* s, std::shared_ptr<const void> keeper) {
    DropTexture();
    if (surface) SDL_FreeSurface(surface);
    surface = s;
    // Replaced only after the old surface is freed, since that surface's pixels may lie in the
    // memory the old keeper holds.
    keeper_ = std::move(keeper);
    ++version;
}

SDL_Texture* UITexture::Adopt(SDL_Texture* made, SDL_Renderer* renderer) {
    texture_ = made;
    if (!texture_) return nullptr;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    renderer_ = renderer;
    Live().insert(this);
    return texture_;
}

SDL_Texture* UITexture::TextureFor(SDL_Renderer* renderer) {
    if (!surface || !renderer) return nullptr;
    // A tinted texture has the colour in its pixels, so it can't serve as the plain one.
    if (texture_ && (renderer_ != renderer || tinted_)) DropTexture();
    tinted_ = false;
    return texture_ ? texture_ : Adopt(SDL_CreateTextureFromSurface(renderer, surface), renderer);
}

SDL_Texture* UITexture::TintedFor(SDL_Renderer* renderer, SDL_Color tint) {
    if (!surface || !renderer) return nullptr;
    const bool same = tint.r == tint_.r && tint.g == tint_.g && tint.b == tint_.b && tint.a == tint_.a;
    if (texture_ && renderer_ == renderer && tinted_ && same) return texture_;
    // A plain texture isn't a streaming one and can't be locked, so it is replaced; a streaming
    // one with another tint is just rewritten.
    if (texture_ && (renderer_ != renderer || !tinted_)) DropTexture();
    if (!texture_) {
        // Streaming: the tinted pixels are written straight into it, and again into it on a new tint.
        if (!Adopt(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     surface->w, surface->h),
                   renderer))
            return nullptr;
    }
    tinted_ = WriteTinted(tint);
    tint_ = tint;
    // After a failed write the pixels can't be relied on, so nullptr is returned and the next call
    // starts afresh.
    if (!tinted_) DropTexture();
    return texture_;
}

// Each channel of the surface times the tint's, alpha included (a straight-alpha surface stays one), into the
// locked texture.
bool UITexture::WriteTinted(SDL_Color tint) {
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return false;
    }
    void* out = nullptr;
    int pitch = 0;
    const bool locked = SDL_LockTexture(texture_, nullptr, &out, &pitch) == 0;
    if (locked) {
        const Uint32 tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
        // Adding 127 rounds to nearest: 100 by 130 gives 13127 / 255 = 51, where plain division
        // would give 50.
        auto scale = [](Uint32 v, Uint32 by) { return (v * by + 127) / 255; };
        for (int y = 0; y < argb->h; ++y) {
            const auto* from =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + y * pitch);
            for (int x = 0; x < argb->w; ++x) {
                const Uint32 p = from[x];
                to[x] = scale(p >> 24, ta) << 24 | scale((p >> 16) & 255, tr) << 16 |
                        scale((p >> 8) & 255, tg) << 8 | scale(p & 255, tb);
            }
        }
        SDL_UnlockTexture(texture_);
    }
    if (argb != surface) SDL_FreeSurface(argb);
    return locked;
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
