#pragma once
// Pixels a graphic renders itself (a text): a surface, and its texture for the renderer that last drew it.

#include <SDL.h>

#include <memory>

#include "platform/render/backend/DrawList.h"

namespace Platform {

// Textures made here are freed when the current renderer changes (render/backend/RenderContext.h), while
// the renderer they belong to still exists; the surface stays and makes a new texture when drawn again.
struct UITexture final : Backend::OwnPixels {
    SDL_Surface* surface = nullptr;  // white on transparent, owned; nullptr: nothing to draw
    unsigned long long version = 0;  // counts SetSurface calls: other pixels, same object

    UITexture() = default;
    UITexture(const UITexture&) = delete;
    UITexture& operator=(const UITexture&) = delete;
    ~UITexture();

    // Takes ownership of `s` (nullptr clears); the texture is made again on the next draw. `keeper`, when
    // given, holds the memory of the surface's pixels (a mapped file) for as long as the surface is used.
    void SetSurface(SDL_Surface* s, std::shared_ptr<const void> keeper = nullptr);
    // The texture of the surface on `renderer`, made when missing, stale or of another renderer;
    // nullptr without a surface or when SDL fails.
    SDL_Texture* TextureFor(SDL_Renderer* renderer) override;
    // The same with `tint` multiplied into its pixels, to be drawn untinted: a software renderer copies
    // untinted pixels several times faster than it tints them while copying. Made again when the tint
    // changes; nullptr as TextureFor.
    SDL_Texture* TintedFor(SDL_Renderer* renderer, SDL_Color tint) override;
    void DropTexture();
    void Reset();
    bool hasTexture() const { return texture_ != nullptr; }

  private:
    // Takes `made` (nullptr: SDL failed) as the texture for `renderer`.
    SDL_Texture* Adopt(SDL_Texture* made, SDL_Renderer* renderer);
    bool WriteTinted(SDL_Color tint);

    std::shared_ptr<const void> keeper_;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool tinted_ = false;  // texture_ holds the surface times tint_
    SDL_Color tint_{255, 255, 255, 255};
};

}  // namespace Platform
