#include "platform/render/backend/SvgRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/render/backend/ImageApi.h"

namespace Platform::Backend {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The root element: [open, close) of "<svg ...>" in the document; false when there is none.
bool RootTag(const std::string& doc, size_t& open, size_t& close) {
    open = doc.find("<svg");
    // Whitespace must follow the name, so a longer element name that begins with "svg" does not
    // match.
    if (open == std::string::npos || open + 4 >= doc.size() || !IsSpace(doc[open + 4])) return false;
    close = doc.find('>', open);
    return close != std::string::npos;
}

// The value of attribute `name` in the tag; false when absent or not quoted.
bool Attribute(const std::string& tag, const char* name, std::string& value) {
    const size_t n = std::strlen(name);
    for (size_t i = tag.find(name); i != std::string::npos; i = tag.find(name, i + 1)) {
        if (i == 0 || !IsSpace(tag[i - 1])) continue;  // "stroke-width" is not "width"
        size_t j = i + n;
        while (j < tag.size() && IsSpace(tag[j])) ++j;
        if (j >= tag.size() || tag[j] != '=') continue;
        ++j;
        while (j < tag.size() && IsSpace(tag[j])) ++j;
        if (j >= tag.size() || (tag[j] != '"' && tag[j] != '\'')) return false;
        const size_t stop = tag.find(tag[j], j + 1);
        if (stop == std::string::npos) return false;
        value = tag.substr(j + 1, stop - j - 1);
        return true;
    }
    return false;
}

// A plain length ("540", "540px", "94.5"); false for other units, percentages and anything unreadable.
bool PlainLength(std::string value, double& out) {
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
    // Signs, exponents and inner spaces fail here, as does a bare "px", which the suffix test
    // above leaves whole.
    if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    out = std::strtod(value.c_str(), nullptr);
    return std::isfinite(out) && out > 0.0;
}

// A length as the rasteriser reads the root's width or height, in pixels at 96 per inch and in single
// precision, step by step as it computes it, so that the raster size predicted from it is the one it makes;
// 0 when its unit is relative (%, em, ex) or it is not a positive number.
float DeclaredLength(const std::string& value) {
    const char* start = value.c_str();
    char* end = nullptr;
    const float n = static_cast<float>(std::strtod(start, &end));
    if (end == start || !std::isfinite(n) || n <= 0.0f) return 0.0f;
    std::string unit(end);
    while (!unit.empty() && IsSpace(unit.back())) unit.pop_back();
    constexpr float kDpi = 96.0f;
    if (unit.empty() || unit == "px") return n;
    if (unit == "pt") return n / 72.0f * kDpi;
    if (unit == "pc") return n / 6.0f * kDpi;
    if (unit == "mm") return n / 25.4f * kDpi;
    if (unit == "cm") return n / 2.54f * kDpi;
    if (unit == "in") return n * kDpi;
    return 0.0f;
}

// The width and height a document declares (0 when it declares none).
void DeclaredSize(const std::string& document, float& width, float& height) {
    width = height = 0.0f;
    size_t open = 0, close = 0;
    if (!RootTag(document, open, close)) return;
    const std::string tag = document.substr(open, close - open);
    std::string value;
    if (Attribute(tag, "width", value)) width = DeclaredLength(value);
    if (Attribute(tag, "height", value)) height = DeclaredLength(value);
    if ((width > 0.0f && height > 0.0f) || !Attribute(tag, "viewBox", value)) return;
    for (char& c : value)
        if (c == ',') c = ' ';
    float box[4] = {};
    const char* p = value.c_str();
    for (float& b : box) {
        char* end = nullptr;
        b = static_cast<float>(std::strtod(p, &end));
        if (end == p) return;
        p = end;
    }
    if (!std::isfinite(box[2]) || !std::isfinite(box[3]) || box[2] <= 0.0f || box[3] <= 0.0f) return;
    if (width <= 0.0f) width = box[2];
    if (height <= 0.0f) height = box[3];
}

// A raster of another size than predicted by a rounding (a row or column more or less, outside the
// document's box) is cut or padded to the prediction, so that an entry of the raster cache is found under
// the size it was asked for; a larger difference (a document sized in a way not read here) is kept as made.
SDL_Surface* FitToPrediction(SDL_Surface* s, int w, int h) {
    if (!s || (s->w == w && s->h == h) || std::abs(s->w - w) > 1 || std::abs(s->h - h) > 1) return s;
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (fitted) {
        SDL_FillRect(fitted, nullptr, 0);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, fitted, nullptr);
    }
    SDL_FreeSurface(s);
    return fitted;
}

}  // namespace

bool SvgRasterSize(const std::string& document, int w, int h, int& outW, int& outH, std::string& why) {
    if (w > kMaxSvgSide || h > kMaxSvgSide) {
        why = "asked for " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
              std::to_string(kMaxSvgSide) + " a side";
        return false;
    }
    float dw = 0.0f, dh = 0.0f;
    DeclaredSize(document, dw, dh);
    const bool declared = dw > 0.0f && dh > 0.0f;
    if (w <= 0 || h <= 0) {
        if (!declared) {
            why = "the document declares no size";
            return false;
        }
        if (dw > kMaxSvgSide || dh > kMaxSvgSide) {
            why = "the document declares " +
                  std::to_string(static_cast<long long>(std::ceil(std::min(dw, 1e12f)))) + " x " +
                  std::to_string(static_cast<long long>(std::ceil(std::min(dh, 1e12f)))) +
                  " pixels, more than " + std::to_string(kMaxSvgSide) + " a side";
            return false;
        }
        outW = static_cast<int>(std::ceil(dw));
        outH = static_cast<int>(std::ceil(dh));
        return true;
    }
    outW = w;
    outH = h;
    if (declared) {
        // The aspect kept inside w x h, computed as the rasteriser does (one scale, single precision, each
        // side rounded up): its rounding can make a side one pixel longer than asked.
        const float scale = std::min(static_cast<float>(w) / dw, static_cast<float>(h) / dh);
        outW = std::max(1, static_cast<int>(std::ceil(dw * scale)));
        outH = std::max(1, static_cast<int>(std::ceil(dh * scale)));
    }
    return true;
}

SDL_Surface* ToRgba(SDL_Surface* s) {
    // Takes ownership of s: the caller must go on with the returned pointer only, since s is freed
    // even when the conversion fails.
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

bool Opaque(const SDL_Surface& s) {
    if (s.format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
        // RGBA32 is a byte order, so alpha is the fourth byte of each pixel on any platform.
        for (int x = 3; x < s.w * 4; x += 4)
            if (row[x] != 255) return false;
    }
    return true;
}

bool SvgDocumentSize(const std::string& document, int& width, int& height) {
    size_t open = 0, close = 0;
    if (!RootTag(document, open, close)) return false;
    const std::string tag = document.substr(open, close - open);
    std::string w, h;
    double nw = 0, nh = 0;
    if (!Attribute(tag, "width", w) || !Attribute(tag, "height", h) || !PlainLength(w, nw) ||
        !PlainLength(h, nh))
        return false;
    // Rounds up after narrowing to float: "94.5" gives 95, while "540.00000001" becomes 540 first
    // and stays 540.
    width = static_cast<int>(std::ceil(static_cast<float>(nw)));
    height = static_cast<int>(std::ceil(static_cast<float>(nh)));
    return true;
}

SDL_Surface* RasteriseSvg(const std::string& document, int w, int h) {
    int outW = 0, outH = 0;
    std::string why;
    if (!SvgRasterSize(document, w, h, outW, outH, why)) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    const ImageApi* img = Image();
    SDL_RWops* rw = img ? SDL_RWFromConstMem(document.data(), static_cast<int>(document.size())) : nullptr;
    if (!rw) return nullptr;
    SDL_Surface* s = img->LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return FitToPrediction(ToRgba(s), outW, outH);
}

}  // namespace Platform::Backend
