#pragma once
// A font face read from the assets folder into memory, at one pixel size.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Display.h"

namespace Platform {

namespace Backend {
struct FontAccess;
}

class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads assets/<assetPath> (a plain relative path) and opens it at `pixelSize` (at least 1);
    // false with error set when the file is missing, unreadable or not a font.
    bool Open(const std::string& assetPath, int pixelSize, std::string& error);
    void Close();
    bool IsOpen() const;
    // Changes the size without reading the file again; false when closed or the size is below 1.
    bool SetSize(int pixelSize);
    int Size() const;
    // Recommended distance between baselines, in pixels.
    int LineHeight() const;
    // Pixels one line of UTF-8 text takes (0x0 when closed or empty).
    PixelSize Measure(std::string_view utf8) const;
    // True when the face has a glyph for the code point (a missing one would draw as a blank or a box).
    bool HasGlyph(char32_t codePoint) const;

    // The writing of the texts a font file is for: an ISO 15924 script ("Arab") and right to left. Every
    // face opened from that file afterwards shapes its texts so (Arabic letters join and run right to
    // left); others keep the shaper's guess, left to right.
    static void SetWritingOf(const std::string& assetPath, const std::string& script, bool rightToLeft);
    // The script set for the face now open ("" when none was); true when it runs right to left.
    std::string Script() const;
    bool RightToLeft() const;

  private:
    friend struct Backend::FontAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
