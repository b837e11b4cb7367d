#include "platform/gui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/backend/UITexture.h"
#include "platform/render/Font.h"
#include "platform/render/backend/AssetFile.h"
#include "platform/render/backend/FontAccess.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

namespace Platform {

LONGARM_COMPONENT(Text)

namespace {

constexpr int kMaxPixelSize = 512;      // a larger request (bad data, a huge scale) is drawn at this size
constexpr size_t kMaxTextBytes = 8192;  // longer texts are cut: nothing on screen needs more
// Texts of fewer pixels are not kept in the raster cache: they render about as fast as a file is written (a
// grid of level numbers would write a file each).
constexpr long long kSmallestKeptText = 64 * 64;

// One open face per font file, shared by every text; each render sets its own size first.
Font* FontFor(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    static std::set<std::string> failed;
    auto it = fonts.find(path);
    if (it != fonts.end()) return it->second.get();
    if (failed.count(path)) return nullptr;
    auto font = std::make_unique<Font>();
    std::string error;
    if (!font->Open(path, 32, error)) {
        Log::Warn("text: " + error);
        failed.insert(path);
        return nullptr;
    }
    return fonts.emplace(path, std::move(font)).first->second.get();
}

// What decides a text's pixels, as a raster cache document: the font file (by its size and time), SDL_ttf's
// version, the pixel size, the wrap width, the alignment and the text; empty when the font file is not found.
std::string TextDocument(const std::string& fontPath, int pixelSize, int wrapWidth, int alignment,
                         const std::string& text) {
    static std::map<std::string, std::string> stamps;
    auto it = stamps.find(fontPath);
    if (it == stamps.end()) {
        std::error_code ec;
        const std::filesystem::path file = Backend::AssetRoot() + fontPath;
        const auto size = std::filesystem::file_size(file, ec);
        const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
        std::string stamp;
        if (!ec) stamp = std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
        it = stamps.emplace(fontPath, stamp).first;
    }
    if (it->second.empty()) return {};
    const SDL_version* ttf = TTF_Linked_Version();
    std::string document = "text\n" + fontPath + "\n" + it->second + "\n";
    for (int v : {int(ttf->major), int(ttf->minor), int(ttf->patch), pixelSize, wrapWidth, alignment})
        document += std::to_string(v) + "\n";
    return document + text;
}

int WrappedAlign(Text::Alignment a) {
    switch (static_cast<int>(a) % 3) {
        case 0:
            return TTF_WRAPPED_ALIGN_LEFT;
        case 1:
            return TTF_WRAPPED_ALIGN_CENTER;
        default:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
}

}  // namespace

Text::Text() : pixels_(std::make_unique<UITexture>()) {}
Text::~Text() = default;

void Text::OnDestroy() {
    pixels_->Reset();
}

const UITexture* Text::texture() const {
    return pixels_.get();
}

float Text::RasterScale() const {
    // Canvas units to screen units, then to the output's pixels: the text is drawn pixel for pixel.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas())
            return c->scaleFactor() * Screen::pixelsPerUnit;
    return Screen::pixelsPerUnit;
}

int Text::PixelSize(float scale) const {
    float wanted = static_cast<float>(fontSize) * scale;
    return wanted >= 1.0f ? static_cast<int>(std::lround(std::min(wanted, float(kMaxPixelSize)))) : 0;
}

float Text::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) return 0.0f;
    float scale = RasterScale();
    int pixelSize = PixelSize(scale);
    Font* face = FontFor(font.empty() ? defaultFont : font);
    if (pixelSize < 1 || !face || !face->SetSize(pixelSize)) return 0.0f;
    return static_cast<float>(face->Measure(utf8.substr(0, kMaxTextBytes)).width) / scale;
}

int Text::FittedPixelSize(const std::string& shown, int largest, float scale, int wrapWidth) const {
    const UIRect box = rectTransform().rect();
    const float boxWidth = box.width * scale, boxHeight = box.height * scale;
    const int floor =
        std::max(1, static_cast<int>(std::lround((minSize > 0 ? minSize : fontSize * 0.6f) * scale)));
    Font* face = FontFor(font.empty() ? defaultFont : font);
    if (!face || boxWidth < 1.0f || largest <= floor) return largest;
    TTF_Font* ttf = Backend::FontAccess::Handle(*face);
    auto fits = [&](int size) {
        if (!face->SetSize(size)) return true;
        const bool oneLine = shown.find('\n') == std::string::npos;
        const int width = face->Measure(shown).width;
        if (oneLine && width <= boxWidth) return TTF_FontHeight(ttf) <= boxHeight + 0.5f;  // one line
        if (!wrap) return false;
        int w = 0, h = 0;
        TTF_SetFontWrappedAlign(ttf, TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(ttf, shown.c_str(), {255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrapWidth, 1)));
        if (s) {
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
        }
        return w <= boxWidth + 0.5f && h <= boxHeight + 0.5f;
    };
    int size = largest;
    while (size > floor && !fits(size)) {
        // A line's width grows with the size: jump near the size that fits, then step down.
        const int width = face->Measure(shown).width;
        int next = size - std::max(1, size / 25);
        if (shown.find('\n') == std::string::npos && width > boxWidth && !wrap)
            next = std::min(next, static_cast<int>(size * boxWidth / width));
        size = std::max(next, floor);
    }
    return size;
}

bool Text::Refresh() {
    float scale = RasterScale();
    int pixelSize = PixelSize(scale);
    const UIRect box = rectTransform().rect();
    float width = box.width * scale;
    int wrapWidth = wrap ? std::clamp(static_cast<int>(std::lround(width)), 1, 1 << 15) : 0;
    // A best-fit text depends on its box as well (without wrapping, on its width too).
    const Fit fit =
        bestFit ? Fit{true, std::clamp(static_cast<int>(std::lround(width)), 0, 1 << 15),
                      std::clamp(static_cast<int>(std::lround(box.height * scale)), 0, 1 << 15), minSize}
                : Fit{};
    const std::string& fontPath = font.empty() ? defaultFont : font;
    if (rendered_ && text == renderedText_ && fontPath == renderedFont_ && pixelSize == renderedPixelSize_ &&
        wrapWidth == renderedWrapWidth_ && alignment == renderedAlignment_ && fit == renderedFit_)
        return pixels_->surface != nullptr;

    rendered_ = true;
    renderedText_ = text;
    renderedFont_ = fontPath;
    renderedPixelSize_ = pixelSize;
    drawnPixelSize_ = pixelSize;
    renderedWrapWidth_ = wrapWidth;
    renderedAlignment_ = alignment;
    renderedFit_ = fit;
    renderedScale_ = scale > 0.0f ? scale : 1.0f;
    pixels_->SetSurface(nullptr);
    if (text.empty() || pixelSize < 1) return false;
    std::string shown = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
    // A text drawn before (this run or an earlier one) comes from the raster cache: no font is opened. A
    // best-fit text is kept under what was asked (size range and box), so a hit needs no measuring either.
    std::string document = TextDocument(fontPath, pixelSize, wrapWidth, static_cast<int>(alignment), shown);
    if (fit.on && !document.empty())
        document += "\nfit " + std::to_string(fit.boxWidth) + " " + std::to_string(fit.boxHeight) + " " +
                    std::to_string(fit.minSize);
    std::shared_ptr<const void> mapping;
    if (!document.empty())
        if (SDL_Surface* kept = Backend::Textures().CachedRaster(document, mapping)) {
            pixels_->SetSurface(kept, std::move(mapping));
            drawnPixelSize_ = 0;  // not known from the cache; renderedFontSize() measures the raster
            return true;
        }
    if (fit.on) drawnPixelSize_ = FittedPixelSize(shown, pixelSize, scale, wrapWidth);
    Font* face = FontFor(fontPath);
    if (!face || !face->SetSize(drawnPixelSize_)) return false;
    TTF_Font* ttf = Backend::FontAccess::Handle(*face);
    TTF_SetFontWrappedAlign(ttf, WrappedAlign(alignment));
    const SDL_Color white{255, 255, 255, 255};
    // One line that fits renders tight, so alignment can place it; several lines render as wide as the
    // rectangle with SDL_ttf aligning each line.
    bool oneLine =
        shown.find('\n') == std::string::npos && (wrapWidth == 0 || face->Measure(shown).width <= wrapWidth);
    SDL_Surface* s =
        oneLine ? TTF_RenderUTF8_Blended(ttf, shown.c_str(), white)
                : TTF_RenderUTF8_Blended_Wrapped(ttf, shown.c_str(), white, static_cast<Uint32>(wrapWidth));
    ++renders_;
    if (!s) {
        Log::Warn(std::string("text: cannot render: ") + TTF_GetError());
        return false;
    }
    if (!document.empty() && static_cast<long long>(s->w) * s->h >= kSmallestKeptText)
        Backend::Textures().KeepRaster(document, *s);
    pixels_->SetSurface(s);
    return true;
}

Vector2 Text::renderedSize() const {
    const SDL_Surface* s = pixels_->surface;
    if (!s) return {};
    return {static_cast<float>(s->w) / renderedScale_, static_cast<float>(s->h) / renderedScale_};
}

void Text::PopulateMesh(UIMesh& mesh, float alpha) {
    if (!Refresh()) return;
    Vector2 size = renderedSize();
    UIRect r = rectTransform().rect();
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - size.x) * 0.5f : r.x + r.width - size.x;
    float y = row == 0 ? r.y + r.height - size.y : row == 1 ? r.y + (r.height - size.y) * 0.5f : r.y;
    const Transform& t = transform();
    Vector2 corners[4] = {t.TransformPoint({x, y}), t.TransformPoint({x, y + size.y}),
                          t.TransformPoint({x + size.x, y + size.y}), t.TransformPoint({x + size.x, y})};
    Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh.texture = pixels_.get();
    mesh.AddQuad(corners, uvs, DrawColor(alpha));
}

}  // namespace Platform
