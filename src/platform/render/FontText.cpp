/*
 * Renders a line of text to a surface, uploads it as a texture and remembers the face, size,
 * string and colour it was made from. Set compares a new request with these and redoes the work
 * only when one differs. Draw then copies the finished texture, and DrawCentred works out a
 * rectangle for Draw.
 */
#include "platform/render/FontText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/backend/FontAccess.h"
#include "platform/render/backend/SdlAccess.h"

namespace Platform {

struct FontText::Impl {
    SDL_Texture* texture = nullptr;
    const TTF_Font* font = nullptr;
    int fontSize = 0;
};

FontText::FontText() : impl_(std::make_unique<Impl>()) {}
FontText::~FontText() {
    Clear();
}

void FontText::Clear() {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    impl_->texture = nullptr;
    impl_->font = nullptr;
    impl_->fontSize = 0;
    text_.clear();
    color_ = {};
    size_ = {};
}

bool FontText::Set(Display& display, const Font& font, std::string_view utf8, Color color,
                   std::string& error) {
    TTF_Font* handle = Backend::FontAccess::Handle(font);
    SDL_Renderer* renderer = Backend::DisplayAccess::Renderer(display);
    if (!handle || !renderer) {
        error = "text: the font or the display is not open";
        return false;
    }
    if (impl_->font == handle && impl_->fontSize == font.Size() && text_ == utf8 && color_ == color)
        return true;
    // Dropping the old texture first means that a failure below leaves nothing to draw instead of
    // outdated text.
    Clear();
    if (utf8.empty()) return true;
    std::string text(utf8);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(handle, text.c_str(), Backend::ToSdlColor(color.r, color.g, color.b, color.a));
    if (!surface) {
        error = std::string("text: cannot render: ") + TTF_GetError();
        return false;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    PixelSize size{surface->w, surface->h};
    // The size is read before this, and freeing ahead of the check covers both outcomes.
    SDL_FreeSurface(surface);
    if (!texture) {
        error = std::string("text: cannot make a texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Stored only after every step has worked, so the remembered values match the texture.
    impl_->texture = texture;
    impl_->font = handle;
    impl_->fontSize = font.Size();
    text_ = std::move(text);
    color_ = color;
    size_ = size;
    return true;
}

void FontText::Draw(Display& display, const Rect& dst, Color tint) const {
    SDL_Renderer* renderer = Backend::DisplayAccess::Renderer(display);
    if (!impl_->texture || !renderer) return;
    SDL_Color c = Backend::ToSdlColor(tint.r, tint.g, tint.b, tint.a);
    // The texture keeps its last tint, so both mods are set on each draw.
    SDL_SetTextureColorMod(impl_->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(impl_->texture, c.a);
    SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopyF(renderer, impl_->texture, nullptr, &r);
}

void FontText::DrawCentred(Display& display, Vector2 centre, Color tint) const {
    float scale = display.Scale();
    // At scale 2 a 200x40 texture takes 100x20 logical units, so centred on (300, 50) it starts at
    // (250, 40).
    float w = static_cast<float>(size_.width) / scale, h = static_cast<float>(size_.height) / scale;
    Draw(display, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, tint);
}

}  // namespace Platform
