#pragma once
// The texture copies of the game's last frame, replayed through plain SDL calls: the bare loop the draw
// benches compare the game's frame with.

#include <SDL.h>

#include <vector>

#include "platform/render/Renderer2D.h"
#include "platform/render/backend/DrawList.h"

namespace BenchBare {

struct Copy {
    SDL_Texture* texture;
    SDL_Rect src;
    bool whole;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    bool rotated;  // drawn with SDL_RenderCopyExF
    SDL_Color tint;
    SDL_BlendMode blend;
};

// The copies (in output pixels) of the frame the game drew last, outside masked groups.
inline std::vector<Copy> LastFrameCopies() {
    std::vector<Copy> out;
    for (const Platform::Backend::DrawItem& it : Platform::Renderer2D::Instance().frameList().items()) {
        if (it.kind != Platform::Backend::DrawItem::Kind::Copy || !it.texture || it.grouped) continue;
        const bool upright = Platform::Backend::Upright(it.angle);
        out.push_back(
            {it.texture, it.src, it.wholeTexture, it.dst, it.angle, it.flip,
             !upright || it.flip != SDL_FLIP_NONE, it.tint,
             Platform::Backend::DrawList::WrittenAsIs(it) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND});
    }
    return out;
}

// Draws them with the renderer in output pixels; `exEverywhere` uses SDL_RenderCopyExF for upright ones too.
inline void Replay(SDL_Renderer* r, const std::vector<Copy>& copies, bool exEverywhere = false) {
    for (const Copy& c : copies) {
        SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(c.texture, c.tint.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
        const SDL_Rect* src = c.whole ? nullptr : &c.src;
        if (c.rotated || exEverywhere)
            SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.angle, nullptr, c.flip);
        else
            SDL_RenderCopyF(r, c.texture, src, &c.dst);
    }
}

}  // namespace BenchBare
