/*
 * Turns SVG text into RGBA32 surfaces, either whole through RasteriseSvg or as horizontal bands
 * that can be drawn in parallel. Band work never touches the shapes: SvgBandDocument rewrites only
 * the root tag's size and view box, so that the same drawing shows through a narrower window.
 * SvgBands prepares those documents in its constructor, Render fills one slot per band, and
 * Complete, Parts, Opaque and Finish read the slots, so they must wait until the Render calls are
 * done.
 */
#include "platform/render/backend/SvgRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The value of attribute `name` in the tag, and where the whole attribute lies ([at, end) from the space
// before it); false when absent or not quoted.
bool Attribute(const std::string& tag, const char* name, std::string& value, size_t* at = nullptr,
               size_t* end = nullptr) {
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
        // The range takes in the whitespace before the name, so erasing it leaves no stray gap: in
        // <svg width="5" it is [4, 14).
        if (at) *at = i - 1;
        if (end) *end = stop + 1;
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

// Four numbers separated by spaces or commas.
bool ViewBox(const std::string& value, double box[4]) {
    const char* p = value.c_str();
    for (int i = 0; i < 4; ++i) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* stop = nullptr;
        box[i] = std::strtod(p, &stop);
        // strtod leaves stop at p when it read no number, which covers a list that ends early.
        if (stop == p || !std::isfinite(box[i])) return false;
        p = stop;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    // SvgBandDocument divides by the box's width and height, so both must be positive.
    return *p == '\0' && box[2] > 0.0 && box[3] > 0.0;
}

}  // namespace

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
    const ImageApi* img = Image();
    // The stream reads the document's own memory without a copy, so it is closed before this
    // function returns.
    SDL_RWops* rw = img ? SDL_RWFromConstMem(document.data(), static_cast<int>(document.size())) : nullptr;
    if (!rw) return nullptr;
    SDL_Surface* s = img->LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return ToRgba(s);
}

std::string SvgBandDocument(const std::string& doc, int w, int h, int y0, int y1) {
    if (w <= 0 || h <= 0 || y0 < 0 || y1 <= y0 || y1 > h) return {};
    size_t open = 0, close = 0;
    if (!RootTag(doc, open, close)) return {};
    std::string tag = doc.substr(open, close - open);
    std::string width, height, view, aspect;
    double nw = 0, nh = 0, box[4];
    // A stated aspect rule is refused because the band's tag sets its own, "none".
    if (!Attribute(tag, "width", width) || !Attribute(tag, "height", height) || !PlainLength(width, nw) ||
        !PlainLength(height, nh) || !Attribute(tag, "viewBox", view) || !ViewBox(view, box) ||
        Attribute(tag, "preserveAspectRatio", aspect))
        return {};
    // How the whole raster maps the view box: this rasteriser stretches it to the document size on each
    // axis (it applies no aspect rule unless the document states one), then scales that to fit w x h.
    const double fit = std::min(w / nw, h / nh);
    const double kx = nw / box[2] * fit, ky = nh / box[3] * fit;  // output pixels per view-box unit
    // The band: the same mapping, shifted up by y0 rows, in a view box of its own that fills it exactly.
    for (const char* name : {"width", "height", "viewBox"}) {
        std::string unused;
        size_t at = 0, end = 0;
        if (Attribute(tag, name, unused, &at, &end)) tag.erase(at, end - at);
    }
    // %.9g writes at most 16 characters per number, so the whole text fits with room to spare.
    char head[256];
    // Example: a 100 x 50 document with view box "0 0 200 100" drawn at 400 x 200 has fit 4 and kx
    // = ky = 2. Rows [100, 200) then become a 400 x 100 document with view box "0 50 200 50".
    std::snprintf(head, sizeof head,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  w, y1 - y0, box[0], box[1] + y0 / ky, w / kx, (y1 - y0) / ky);
    tag.insert(4, head);
    return doc.substr(0, open) + tag + doc.substr(close);
}

SvgBands::SvgBands(const std::string& document, int w, int h, int bands) : width_(w), height_(h) {
    constexpr int kFewestRows = 32;
    // Keeps every band at 32 rows or more: 100 rows allow at most 3 bands, and fewer than 64 rows
    // are not cut at all.
    bands = std::min(bands, h / kFewestRows);
    if (bands < 2 || w <= 0) return;
    // Neighbouring bands share an edge, so rounding leaves no gap or overlap: 100 rows in 3 bands
    // give 0, 33, 66, 100. The product is taken in 64 bits so that it cannot overflow.
    for (int i = 0; i <= bands; ++i) rows_.push_back(static_cast<int>(static_cast<long long>(h) * i / bands));
    for (int i = 0; i < bands; ++i) {
        std::string band = SvgBandDocument(document, w, h, rows_[i], rows_[i + 1]);
        // All or nothing: one band that cannot be made empties the lists, and count() is then 0.
        if (band.empty()) {
            docs_.clear();
            rows_.clear();
            return;
        }
        docs_.push_back(std::move(band));
    }
    // Sized up front so that parallel Render calls write separate elements and never reallocate.
    parts_.assign(docs_.size(), nullptr);
    opaque_.assign(docs_.size(), 0);
}

SvgBands::~SvgBands() {
    for (SDL_Surface* s : parts_)
        if (s) SDL_FreeSurface(s);
}

void SvgBands::Render(int band) {
    const int rows = rows_[band + 1] - rows_[band];
    SDL_Surface* s = RasteriseSvg(docs_[band], width_, rows);
    // Finish copies width_ pixels per row and places rows by rows_, so a surface of another size
    // counts as a failed band.
    if (s && (s->w != width_ || s->h != rows)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    // Qualified because the member Opaque() hides the free function; a failed band counts as not
    // opaque.
    const bool opaque = s && Backend::Opaque(*s);
    opaque_[band] = opaque;
    parts_[band] = s;
}

bool SvgBands::Complete() const {
    for (SDL_Surface* s : parts_)
        if (!s) return false;
    // A document that was not cut has no parts and is not complete.
    return !parts_.empty();
}

// The pointers are borrowed: the destructor frees the surfaces, so they must not outlive this
// object.
std::vector<const SDL_Surface*> SvgBands::Parts() const {
    return {parts_.begin(), parts_.end()};
}

bool SvgBands::Opaque() const {
    for (char o : opaque_)
        if (!o) return false;
    return !opaque_.empty();
}

SDL_Surface* SvgBands::Finish() {
    for (SDL_Surface* s : parts_)
        if (!s) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Copied row by row because the pitch of a band and of the output may differ; the bands stay
    // owned by this object.
    for (size_t i = 0; i < parts_.size(); ++i) {
        const SDL_Surface* s = parts_[i];
        for (int y = 0; y < s->h; ++y)
            std::memcpy(static_cast<char*>(out->pixels) + static_cast<size_t>(rows_[i] + y) * out->pitch,
                        static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                        static_cast<size_t>(width_) * 4);
    }
    return out;
}

}  // namespace Platform::Backend
