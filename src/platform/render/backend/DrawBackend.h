#pragma once
// Puts a draw list on the screen through SDL_Renderer: accelerated in a window, software headless.

#include <SDL.h>

#include <vector>

#include "platform/render/backend/DrawList.h"

namespace Platform::Backend {

class DrawBackend {
  public:
    DrawBackend() = default;
    virtual ~DrawBackend();
    DrawBackend(const DrawBackend&) = delete;
    DrawBackend& operator=(const DrawBackend&) = delete;

    // Draws every item into the renderer's current target in output pixels (its logical size, scale and
    // viewport are set aside while drawing and put back after); every item is cut to the list's screen.
    // Returns the number of masked groups composed.
    int Draw(SDL_Renderer* renderer, const DrawList& list);
    // Forgets the off-screen targets of masked groups (they belong to one renderer).
    void ReleaseTargets();

  protected:
    // The texture a Copy or Triangles item draws and the tint to draw it with.
    virtual SDL_Texture* TextureOf(const Backend::DrawItem& item, SDL_Color& tint);
    SDL_Renderer* r_ = nullptr;

  private:
    void DrawItem(const Backend::DrawItem& item, const DrawList& list);
    void DrawMasked(const DrawList& list, std::size_t at);
    bool EnsureTargets(int w, int h);
    void SetClip(const SDL_Rect* clip);

    SDL_Rect screen_{0, 0, 0, 0};
    SDL_Texture* content_ = nullptr;
    SDL_Texture* coverage_ = nullptr;
    SDL_Texture* composed_ = nullptr;
    SDL_Renderer* targetsOf_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    std::vector<Uint32> contentPixels_, coveragePixels_;
};

// The same for a software renderer, which copies untinted pixels several times faster than it tints them
// while copying: a text of one colour is drawn from pixels tinted beforehand (measured: 29 % of a headless
// home frame). Pixels differ from DrawBackend's by the rounding of the tint, at most 3 levels a channel.
class SoftwareBackend final : public DrawBackend {
  protected:
    SDL_Texture* TextureOf(const Backend::DrawItem& item, SDL_Color& tint) override;
};

}  // namespace Platform::Backend
