#pragma once
// The first screen for now: a night-city backdrop with the game's title.

#include <string>

#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/FontText.h"

namespace App {

class TitleScreen {
  public:
    // Opens the Latin font and renders the title at the display's pixel scale; false with error set.
    bool Load(Platform::Display& display, std::string& error);
    // Draws the whole frame; `seconds` of game time make the windows flicker. Renders the texts again
    // when the window's scale has changed.
    void Draw(Platform::Display& display, double seconds);
    // Frees the textures (before the display closes).
    void Unload();

  private:
    bool RenderTexts(Platform::Display& display, std::string& error);

    Platform::Font font_;
    float scale_ = 0.0f;  // output pixels per layout unit the texts were rendered for
    Platform::FontText title_;
    Platform::FontText shadow_;
    Platform::FontText tagline_;
};

}  // namespace App
