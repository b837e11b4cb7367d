#pragma once
// The SDL_ttf handle behind Font; only platform .cpp files include this header.

#include <SDL_ttf.h>

namespace Platform {
class Font;
}

namespace Platform::Backend {

struct FontAccess {
    // The open face, or nullptr while the font is closed.
    static TTF_Font* Handle(const Font& font);
};

}  // namespace Platform::Backend
