#pragma once
// One line of text rendered with a Font, in one colour, into a texture of a Display.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Display.h"
#include "platform/render/Font.h"

namespace Platform {

class FontText {
  public:
    FontText();
    // Destroy it before its Display closes: the texture belongs to the display's renderer.
    ~FontText();
    FontText(const FontText&) = delete;
    FontText& operator=(const FontText&) = delete;

    // Renders `utf8` in `color` (again only when the text, colour, font or size changed); false with
    // error set on failure. Empty text is valid and draws nothing.
    bool Set(Display& display, const Font& font, std::string_view utf8, Color color, std::string& error);
    void Clear();
    const std::string& Text() const { return text_; }
    // Texture pixels (0x0 for empty text).
    PixelSize Size() const { return size_; }
    // Draws the text stretched into `dst` (logical units), multiplied by `tint` (white: as rendered,
    // which is also the fastest way on the software renderer).
    void Draw(Display& display, const Rect& dst, Color tint = {}) const;
    // Draws the text at its pixel size mapped to logical units, its centre at `centre`.
    void DrawCentred(Display& display, Vector2 centre, Color tint = {}) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string text_;
    Color color_;
    PixelSize size_;
};

}  // namespace Platform
