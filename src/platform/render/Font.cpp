/*
 * Keeps a font file's bytes in memory with an SDL_ttf face opened over them, and answers size,
 * metric and glyph queries from that face. Open looks the asset path up in a process-wide table
 * filled by SetWritingOf, so a script and direction must be registered before the face is opened.
 * Each open font holds its own SDL_ttf start, which Close gives back.
 */
#include "platform/render/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/FontAccess.h"

namespace Platform {

struct Font::Impl {
    std::vector<unsigned char> bytes;  // FreeType reads the face from here while it is open
    TTF_Font* font = nullptr;
    int size = 0;
    // Pairs one TTF_Quit with this font's successful TTF_Init; SDL_ttf counts the starts, so other
    // open fonts keep working.
    bool ttfStarted = false;
    std::string script;
    bool rightToLeft = false;
};

namespace {

struct Writing {
    std::string script;
    bool rightToLeft = false;
};

std::map<std::string, Writing>& Writings() {
    static std::map<std::string, Writing> writings;
    return writings;
}

// Large text needs no hinting, and skipping the hinting program makes its first glyphs faster.
void SetHinting(TTF_Font* font, int pixelSize) {
    TTF_SetFontHinting(font, pixelSize >= 32 ? TTF_HINTING_NONE : TTF_HINTING_LIGHT);
}

}  // namespace

TTF_Font* Backend::FontAccess::Handle(const Font& font) {
    return font.impl_->font;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() {
    Close();
}

bool Font::Open(const std::string& assetPath, int pixelSize, std::string& error) {
    Close();
    Impl& m = *impl_;
    if (pixelSize < 1) {
        error = "font '" + assetPath + "': size must be at least 1";
        return false;
    }
    if (!Backend::ReadAsset(assetPath, m.bytes, error)) return false;
    if (TTF_Init() != 0) {
        error = std::string("font: cannot start SDL_ttf: ") + TTF_GetError();
        m.bytes.clear();
        return false;
    }
    m.ttfStarted = true;
    // The stream reads m.bytes in place, so the vector must not change until the face is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(m.bytes.data(), static_cast<int>(m.bytes.size()));
    // The 1 hands the stream to SDL_ttf, which frees it even when opening fails.
    m.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!m.font) {
        error = "font '" + assetPath + "' cannot be opened: " + TTF_GetError();
        Close();
        return false;
    }
    SetHinting(m.font, pixelSize);
    m.size = pixelSize;
    auto writing = Writings().find(assetPath);
    if (writing != Writings().end()) {
        TTF_SetFontScriptName(m.font, writing->second.script.c_str());
        TTF_SetFontDirection(m.font, writing->second.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        m.script = writing->second.script;
        m.rightToLeft = writing->second.rightToLeft;
    }
    return true;
}

void Font::SetWritingOf(const std::string& assetPath, const std::string& script, bool rightToLeft) {
    Writings()[assetPath] = Writing{script, rightToLeft};
}

std::string Font::Script() const {
    return impl_->font ? impl_->script : std::string();
}

bool Font::RightToLeft() const {
    return impl_->font && impl_->rightToLeft;
}

// Releases in dependency order: the face, then the bytes it reads, then the library. Each step
// resets its state, so a second call does nothing.
void Font::Close() {
    Impl& m = *impl_;
    if (m.font) TTF_CloseFont(m.font);
    m.font = nullptr;
    m.size = 0;
    m.script.clear();
    m.rightToLeft = false;
    m.bytes.clear();
    m.bytes.shrink_to_fit();
    if (m.ttfStarted) TTF_Quit();
    m.ttfStarted = false;
}

bool Font::IsOpen() const {
    return impl_->font != nullptr;
}

bool Font::SetSize(int pixelSize) {
    if (!impl_->font || pixelSize < 1 || TTF_SetFontSize(impl_->font, pixelSize) != 0) return false;
    // A new size can cross the hinting limit: going from 31 to 32 turns light hinting off.
    SetHinting(impl_->font, pixelSize);
    impl_->size = pixelSize;
    return true;
}

int Font::Size() const {
    return impl_->size;
}

int Font::LineHeight() const {
    return impl_->font ? TTF_FontLineSkip(impl_->font) : 0;
}

PixelSize Font::Measure(std::string_view utf8) const {
    PixelSize s;
    if (!impl_->font || utf8.empty()) return s;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    std::string text(utf8);
    if (TTF_SizeUTF8(impl_->font, text.c_str(), &s.width, &s.height) != 0) return {};
    return s;
}

bool Font::HasGlyph(char32_t codePoint) const {
    return impl_->font && TTF_GlyphIsProvided32(impl_->font, static_cast<Uint32>(codePoint)) != 0;
}

}  // namespace Platform
