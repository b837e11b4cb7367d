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
    if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    out = std::strtod(value.c_str(), nullptr);
    return std::isfinite(out) && out > 0.0;
}

}  // namespace

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

bool Opaque(const SDL_Surface& s) {
    if (s.format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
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
    width = static_cast<int>(std::ceil(static_cast<float>(nw)));
    height = static_cast<int>(std::ceil(static_cast<float>(nh)));
    return true;
}

SDL_Surface* RasteriseSvg(const std::string& document, int w, int h) {
    const ImageApi* img = Image();
    SDL_RWops* rw = img ? SDL_RWFromConstMem(document.data(), static_cast<int>(document.size())) : nullptr;
    if (!rw) return nullptr;
    SDL_Surface* s = img->LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return ToRgba(s);
}

}  // namespace Platform::Backend
