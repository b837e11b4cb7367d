#include "platform/gui/backend/UIPass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UIMesh.h"
#include "platform/gui/backend/UITexture.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/RasterCache.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/TextureCache.h"

namespace Platform::Backend {
namespace {

UiPassStats stats;

Uint8 Channel(float v) {
    return static_cast<Uint8>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
}

Vector2 SpriteSizeOf(const std::string& path) {
    SpriteInfo info = Textures().Info(path);
    if (info.missing) return {};
    return {info.naturalWidth, info.naturalHeight};
}

struct Mapping {
    float kx = 1.0f, ky = 1.0f;  // screen pixels to renderer units
    float screenHeight = 0.0f;
    float outputScale = 1.0f;  // output pixels per renderer unit
    bool software = false;     // the renderer draws in software
};

// A mask's screen rectangle in renderer units (y down), rounded outwards to whole units.
SDL_Rect ClipRect(const UIRect& r, const Mapping& map) {
    float x0 = r.x * map.kx, x1 = (r.x + r.width) * map.kx;
    float y0 = (map.screenHeight - r.y - r.height) * map.ky, y1 = (map.screenHeight - r.y) * map.ky;
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

// Software only: a whole texture whose output size is within 1.5 pixels of its own is drawn pixel for
// pixel, centred on `dst` (renderer units). The scale ladder rounds a raster's sides up, and SDL's software
// scaling is a nearest-pixel pick several times slower than its plain blend; the overhang is under a pixel
// a side.
void FitToPixels(SDL_Renderer* renderer, int w, int h, SDL_FRect& dst) {
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (sx <= 0.0f || sy <= 0.0f) return;
    const float ow = dst.w * sx, oh = dst.h * sy;
    if (std::abs(ow - static_cast<float>(w)) > 1.5f || std::abs(oh - static_cast<float>(h)) > 1.5f) return;
    // SDL truncates the scaled rectangle towards zero: a quarter pixel towards zero's far side keeps each
    // edge on its pixel.
    auto exact = [](float pixels) { return pixels + (pixels < 0.0f ? -0.25f : 0.25f); };
    const float x = std::round(dst.x * sx + (ow - static_cast<float>(w)) * 0.5f);
    const float y = std::round(dst.y * sy + (oh - static_cast<float>(h)) * 0.5f);
    dst = SDL_FRect{exact(x) / sx, exact(y) / sy, exact(static_cast<float>(w)) / sx,
                    exact(static_cast<float>(h)) / sy};
}

// True for four corners (lower-left, upper-left, upper-right, lower-right, in renderer units, y down) of an
// upright, unflipped quad of one colour, its texture coordinates upright and unflipped too.
bool UprightOneColour(const SDL_Vertex* v) {
    const SDL_FPoint &ll = v[0].position, &ul = v[1].position, &ur = v[2].position, &lr = v[3].position;
    if (!(ll.x == ul.x && ur.x == lr.x && ul.y == ur.y && ll.y == lr.y && ur.x > ul.x && ll.y > ul.y))
        return false;
    const SDL_FPoint &tll = v[0].tex_coord, &tul = v[1].tex_coord, &tur = v[2].tex_coord,
                     &tlr = v[3].tex_coord;
    if (!(tll.x == tul.x && tur.x == tlr.x && tul.y == tur.y && tll.y == tlr.y && tur.x > tul.x &&
          tll.y > tul.y))
        return false;
    const SDL_Color& c = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != c.r || v[i].color.g != c.g || v[i].color.b != c.b || v[i].color.a != c.a)
            return false;
    return true;
}

// One upright, unflipped, single-coloured quad (most images and every text) as a plain copy or fill: the
// software renderer rasterises geometry triangle by triangle, several times slower than it copies.
bool DrawUprightQuad(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<int>& indices,
                     const std::vector<SDL_Vertex>& v, bool software, bool opaque = false) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad) ||
        !UprightOneColour(v.data()))
        return false;
    const SDL_FPoint &ll = v[0].position, &ul = v[1].position, &ur = v[2].position;
    const SDL_FPoint &tll = v[0].tex_coord, &tul = v[1].tex_coord, &tur = v[2].tex_coord;
    const SDL_Color& c = v[0].color;
    SDL_FRect dst{ul.x, ul.y, ur.x - ul.x, ll.y - ul.y};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &dst);
        return true;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Rect src{static_cast<int>(std::lround(tul.x * static_cast<float>(w))),
                 static_cast<int>(std::lround(tul.y * static_cast<float>(h))), 0, 0};
    src.w = static_cast<int>(std::lround(tur.x * static_cast<float>(w))) - src.x;
    src.h = static_cast<int>(std::lround(tll.y * static_cast<float>(h))) - src.y;
    if (src.w <= 0 || src.h <= 0) return true;  // a sliver of a fill: nothing to show
    bool whole = src.x == 0 && src.y == 0 && src.w == w && src.h == h;
    if (whole && software) FitToPixels(renderer, w, h, dst);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Opaque art at full alpha covers what is below anyway: a plain copy, several times faster in software
    // (world sprites share the texture and expect blending, so it is set back).
    const bool copy = opaque && c.a == 255;
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer, texture, whole ? nullptr : &src, &dst);
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return true;
}

// SDL 2.26's software rasteriser crashes on large textured triangles (measured: a 540x960 output quad over
// a 1080x1920 texture, or a quad running off the screen), so the triangles that are not copied as upright
// quads (fills, turned or tinted-per-corner graphics) are cut into pieces whose edges are at most this many
// output pixels long. Pieces are exact: SDL interpolates linearly across a triangle.
constexpr float kLongestEdge = 256.0f;

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    m.color = {static_cast<Uint8>((a.color.r + b.color.r + 1) / 2),
               static_cast<Uint8>((a.color.g + b.color.g + 1) / 2),
               static_cast<Uint8>((a.color.b + b.color.b + 1) / 2),
               static_cast<Uint8>((a.color.a + b.color.a + 1) / 2)};
    return m;
}

float SquaredLength(const SDL_Vertex& a, const SDL_Vertex& b) {
    float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// Appends the triangle, split in four at its edges' midpoints until no edge is longer than the limit.
void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float limit2, int depth,
                 std::vector<SDL_Vertex>& out) {
    float longest = std::max({SquaredLength(a, b), SquaredLength(b, c), SquaredLength(c, a)});
    if (longest <= limit2 || depth >= 8) {
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
        return;
    }
    SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    AddTriangle(a, ab, ca, limit2, depth + 1, out);
    AddTriangle(ab, b, bc, limit2, depth + 1, out);
    AddTriangle(ca, bc, c, limit2, depth + 1, out);
    AddTriangle(ab, bc, ca, limit2, depth + 1, out);
}

// A sprite is rasterised at the size its whole rectangle takes on the output (a partial fill shows part of
// it).
TextureRequest RequestFor(const UIMesh& mesh, const Canvas::Element& e, const Mapping& map) {
    Vector2 c[4];
    e.graphic->rectTransform().GetWorldCorners(c);
    float w = Vector2::Distance(c[0], c[3]) * e.scale * map.kx * map.outputScale;
    float h = Vector2::Distance(c[0], c[1]) * e.scale * map.ky * map.outputScale;
    return TextureRequest{&mesh.sprite, std::max(w, 1.0f), std::max(h, 1.0f)};
}

// A skeleton part's art, rasterised at its setup size on the output.
TextureRequest QuadRequestFor(const UISpriteQuad& q, const Canvas::Element& e, const Mapping& map) {
    float w = q.pixelSize.x * e.scale * map.kx * map.outputScale;
    float h = q.pixelSize.y * e.scale * map.ky * map.outputScale;
    return TextureRequest{q.sprite, std::max(w, 1.0f), std::max(h, 1.0f)};
}

SDL_Vertex ToRenderer(const UIVertex& v, const Canvas::Element& e, const Mapping& map) {
    Vector2 p = v.position * e.scale + e.offset;
    SDL_Vertex s;
    s.position = {p.x * map.kx, (map.screenHeight - p.y) * map.ky};
    s.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
    s.tex_coord = {v.uv.x, 1.0f - v.uv.y};
    return s;
}

// Triangles the upright-quad copy does not take, cut small enough for the software rasteriser.
void DrawPieces(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<int>& indices,
                const std::vector<SDL_Vertex>& verts, const Mapping& map, std::vector<SDL_Vertex>& pieces) {
    pieces.clear();
    const float limit = kLongestEdge / std::max(map.outputScale, 1e-3f);  // in renderer units
    const int count = static_cast<int>(verts.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        AddTriangle(verts[a], verts[b], verts[c], limit * limit, 0, pieces);
    }
    SDL_RenderGeometry(renderer, texture, pieces.data(), static_cast<int>(pieces.size()), nullptr, 0);
}

// One whole-texture quad that is a turned (or mirrored) rectangle of one colour, as a rotated copy: the
// software renderer smooths a rotated copy, while its triangles sample the nearest texel.
bool DrawTurnedQuad(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& v) {
    // Lower-left, upper-left, upper-right, lower-right, in renderer units (y down).
    const SDL_FPoint &ll = v[0].position, &ul = v[1].position, &ur = v[2].position, &lr = v[3].position;
    const float ex = lr.x - ll.x, ey = lr.y - ll.y;  // along the width
    const float fx = ul.x - ll.x, fy = ul.y - ll.y;  // along the height
    const float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
    if (!(w > 1e-3f) || !(h > 1e-3f)) return false;
    // A hair of shear (a rectangle a little off the art's shape) is drawn unsheared.
    if (std::abs(ex * fx + ey * fy) > 1e-2f * w * h) return false;
    if (std::abs(ll.x + ex + fx - ur.x) > 0.05f || std::abs(ll.y + ey + fy - ur.y) > 0.05f) return false;
    const SDL_Color& c = v[0].color;
    for (const SDL_Vertex& x : v)
        if (x.color.r != c.r || x.color.g != c.g || x.color.b != c.b || x.color.a != c.a) return false;
    const bool mirrored = ex * fy - ey * fx > 0.0f;  // an unmirrored quad's height points up the screen
    SDL_FRect dst{(ll.x + ur.x) * 0.5f - w * 0.5f, (ll.y + ur.y) * 0.5f - h * 0.5f, w, h};
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const double angle = std::atan2(ey, ex) * 180.0 / 3.14159265358979;
    const SDL_RendererFlip flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    // The software renderer turns a scaled copy at its unscaled size (4 times the pixels at half scale),
    // so the copy is placed in output pixels with the logical size off for it (and the clip mapped too).
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (logicalW <= 0 || logicalH <= 0) {
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, angle, nullptr, flip);
        return true;
    }
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect vp{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &vp);
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_Rect clip{0, 0, 0, 0};
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    if (clipped) {
        SDL_Rect px{static_cast<int>(std::floor((clip.x + vp.x) * sx)),
                    static_cast<int>(std::floor((clip.y + vp.y) * sy)),
                    static_cast<int>(std::ceil(clip.w * sx)), static_cast<int>(std::ceil(clip.h * sy))};
        SDL_RenderSetClipRect(renderer, &px);
    }
    SDL_FRect out{(dst.x + static_cast<float>(vp.x)) * sx, (dst.y + static_cast<float>(vp.y)) * sy,
                  dst.w * sx, dst.h * sy};
    SDL_RenderCopyExF(renderer, texture, nullptr, &out, angle, nullptr, flip);
    SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    if (clipped) SDL_RenderSetClipRect(renderer, &clip);
    return true;
}

// A mesh of quads with art of their own (skeletal animations): each quad drawn with its own texture.
void DrawSpriteQuads(SDL_Renderer* renderer, const UIMesh& mesh, const Canvas::Element& e, const Mapping& map,
                     std::vector<SDL_Vertex>& verts, std::vector<SDL_Vertex>& pieces) {
    static const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
    bool drew = false;
    for (const UISpriteQuad& q : mesh.spriteQuads) {
        if (!q.sprite || q.firstVertex < 0 || q.firstVertex + 4 > static_cast<int>(mesh.vertices.size()))
            continue;
        const TextureRequest want = QuadRequestFor(q, e, map);
        CachedTexture t = Textures().ForSize(*q.sprite, want.pixelWidth, want.pixelHeight);
        if (!t.texture) continue;
        verts.clear();
        for (int i = 0; i < 4; ++i) verts.push_back(ToRenderer(mesh.vertices[q.firstVertex + i], e, map));
        if (!DrawUprightQuad(renderer, t.texture, kQuad, verts, map.software) &&
            !DrawTurnedQuad(renderer, t.texture, verts)) {
            SDL_SetTextureColorMod(t.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(t.texture, 255);
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            DrawPieces(renderer, t.texture, kQuad, verts, map, pieces);
        }
        drew = true;
    }
    if (drew) ++stats.graphicsDrawn;
}

// The art of a mesh that is one sprite on one quad: an image's, or a skeleton's of a single part; nullptr
// for other meshes.
const std::string* OneSprite(const UIMesh& mesh) {
    if (mesh.texture || mesh.vertices.size() != 4) return nullptr;
    if (mesh.spriteQuads.empty()) return mesh.sprite.empty() ? nullptr : &mesh.sprite;
    const UISpriteQuad& q = mesh.spriteQuads.front();
    return mesh.spriteQuads.size() == 1 && q.firstVertex == 0 ? q.sprite : nullptr;
}

// The size OneSprite's art is wanted at.
TextureRequest OneSpriteRequest(const UIMesh& mesh, const Canvas::Element& e, const Mapping& map) {
    return mesh.spriteQuads.empty() ? RequestFor(mesh, e, map)
                                    : QuadRequestFor(mesh.spriteQuads.front(), e, map);
}

// True for an untinted upright quad of one sprite at full alpha, drawn whole and unmasked (and, with
// `unmirrored`, the right way round), with its screen rectangle in `bounds`.
bool PlainArt(const UIMesh& mesh, const Canvas::Element& e, bool unmirrored, UIRect* bounds = nullptr) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!OneSprite(mesh) || e.clipped || mesh.indices.size() != 6 ||
        !std::equal(mesh.indices.begin(), mesh.indices.end(), kQuad))
        return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : mesh.vertices) {
        if (v.color.a < 1.0f || v.color.r < 1.0f || v.color.g < 1.0f || v.color.b < 1.0f) return false;
        if ((v.uv.x != 0.0f && v.uv.x != 1.0f) || (v.uv.y != 0.0f && v.uv.y != 1.0f)) return false;
        const Vector2 p = v.position * e.scale + e.offset;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Upright: every corner on the bounding box.
    for (const UIVertex& v : mesh.vertices) {
        const Vector2 p = v.position * e.scale + e.offset;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    }
    // The texture's corners at the quad's, not mirrored or turned in its rectangle.
    if (unmirrored)
        for (const UIVertex& v : mesh.vertices) {
            const Vector2 p = v.position * e.scale + e.offset;
            if ((v.uv.x == 1.0f) != (p.x == x1) || (v.uv.y == 1.0f) != (p.y == y1)) return false;
        }
    if (bounds) *bounds = UIRect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// True when the graphic hides the whole screen by itself: plain art covering every screen pixel (its art
// still has to prove opaque).
bool CoversScreen(const UIMesh& mesh, const Canvas::Element& e) {
    UIRect r;
    return PlainArt(mesh, e, false, &r) && r.x <= 0.0f && r.y <= 0.0f &&
           r.x + r.width >= static_cast<float>(Screen::width) &&
           r.y + r.height >= static_cast<float>(Screen::height);
}

void DrawMesh(SDL_Renderer* renderer, const UIMesh& mesh, const Canvas::Element& e, const Mapping& map,
              std::vector<SDL_Vertex>& verts, std::vector<SDL_Vertex>& pieces) {
    if (!mesh.spriteQuads.empty()) {
        DrawSpriteQuads(renderer, mesh, e, map, verts, pieces);
        return;
    }
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    verts.clear();
    for (const UIVertex& v : mesh.vertices) verts.push_back(ToRenderer(v, e, map));
    if (mesh.texture) {
        // In software a text of one colour is drawn from pixels of that colour: copying is several times
        // faster than tinting while copying.
        const bool oneColour = map.software && !verts.empty() &&
                               std::all_of(verts.begin(), verts.end(), [&](const SDL_Vertex& v) {
                                   return std::memcmp(&v.color, &verts.front().color, sizeof v.color) == 0;
                               });
        texture = oneColour ? mesh.texture->TintedFor(renderer, verts.front().color)
                            : mesh.texture->TextureFor(renderer);
        if (!texture) return;
        if (oneColour)
            for (SDL_Vertex& v : verts) v.color = {255, 255, 255, 255};
    } else if (!mesh.sprite.empty()) {
        const TextureRequest want = RequestFor(mesh, e, map);
        CachedTexture t = Textures().ForSize(mesh.sprite, want.pixelWidth, want.pixelHeight);
        texture = t.texture;
        opaque = t.opaque;
        if (!texture) return;
    }
    if (!DrawUprightQuad(renderer, texture, mesh.indices, verts, map.software, opaque))
        DrawPieces(renderer, texture, mesh.indices, verts, map, pieces);
    ++stats.graphicsDrawn;
}

// The frame's graphics, laid out and meshed by PrepareUi, drawn by DrawUi. Kept between frames: the pass
// allocates nothing once they have grown.
struct Drawn {
    Canvas::Element element;
    size_t mesh;
};
struct Prepared {
    bool ready = false;   // PrepareUi ran for the frame DrawUi is about to draw
    bool covers = false;  // an opaque graphic covers the whole screen
    Mapping map;
    std::vector<Canvas::Element> elements;
    std::vector<Drawn> drawn;
    std::vector<UIMesh> meshes;
    std::vector<TextureRequest> requests;
};
Prepared frame;

bool MappingNow(SDL_Renderer* renderer, Mapping& map) {
    if (!renderer || Screen::width <= 0 || Screen::height <= 0) return false;
    Vector2 logical = Renderer2D::Instance().ScreenSize();
    if (logical.x <= 0.0f || logical.y <= 0.0f) return false;
    map = Mapping{};
    map.kx = logical.x / static_cast<float>(Screen::width);
    map.ky = logical.y / static_cast<float>(Screen::height);
    map.screenHeight = static_cast<float>(Screen::height);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ow > 0 && oh > 0) map.outputScale = std::min(ow / logical.x, oh / logical.y);
    SDL_RendererInfo info;
    map.software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return true;
}

// Every canvas laid out and every graphic's mesh made before anything is drawn, so that the art of the
// whole frame is rasterised in one batch, and so that the renderer learns before the world is drawn whether
// a full-screen backdrop will hide it. Returns that.
bool PrepareUi() {
    stats = UiPassStats{};
    Prepared& f = frame;
    f.ready = true;
    f.covers = false;
    f.drawn.clear();
    f.requests.clear();
    if (!MappingNow(CurrentRenderer(), f.map)) return false;
    size_t used = 0;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        ++stats.canvases;
        canvas->Layout();
        canvas->Collect(f.elements);
        for (const Canvas::Element& e : f.elements) {
            if (e.alpha <= 0.0f) continue;
            if (used == f.meshes.size()) f.meshes.emplace_back();
            UIMesh& mesh = f.meshes[used];
            mesh.Clear();
            e.graphic->PopulateMesh(mesh, e.alpha);
            if (mesh.indices.empty()) continue;
            f.drawn.push_back(Drawn{e, used++});
        }
    }
    // The art of drawn graphics [from, to) joins the frame's batch of requests.
    auto request = [&f](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Drawn& d = f.drawn[i];
            const UIMesh& mesh = f.meshes[d.mesh];
            if (!mesh.texture && !mesh.sprite.empty())
                f.requests.push_back(RequestFor(mesh, d.element, f.map));
            for (const UISpriteQuad& q : mesh.spriteQuads)
                if (q.sprite) f.requests.push_back(QuadRequestFor(q, d.element, f.map));
        }
    };
    // The topmost graphic that may cover the screen is rasterised in one batch with everything drawn above
    // it (shown whatever it turns out to be), so that a first frame waits for its slowest raster, not for
    // the backdrop and then the rest.
    for (size_t i = f.drawn.size(); i-- > 0;) {
        if (!CoversScreen(f.meshes[f.drawn[i].mesh], f.drawn[i].element)) continue;
        request(i, f.drawn.size());
        Textures().Prepare(f.requests);
        f.requests.clear();
        break;
    }
    // What an opaque full-screen graphic (a backdrop over a screen below) hides is neither rasterised nor
    // drawn: the last such graphic is the first one drawn.
    size_t first = 0;
    for (size_t i = f.drawn.size(); i-- > 0;) {
        const UIMesh& mesh = f.meshes[f.drawn[i].mesh];
        if (!CoversScreen(mesh, f.drawn[i].element)) continue;
        const TextureRequest want = OneSpriteRequest(mesh, f.drawn[i].element, f.map);
        if (Textures().ForSize(*want.path, want.pixelWidth, want.pixelHeight).opaque) {
            first = i;
            f.covers = true;
            break;
        }
    }
    f.drawn.erase(f.drawn.begin(), f.drawn.begin() + static_cast<std::ptrdiff_t>(first));
    stats.graphicsHidden = static_cast<int>(first);
    request(0, f.drawn.size());
    Textures().Prepare(f.requests);
    return f.covers;
}

void DrawUi() {
    if (!frame.ready) PrepareUi();
    frame.ready = false;
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer || Screen::width <= 0 || Screen::height <= 0) return;
    const Mapping& map = frame.map;
    SDL_BlendMode saved;
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Rect savedClip{};
    bool hadClip = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (hadClip) SDL_RenderGetClipRect(renderer, &savedClip);
    static std::vector<SDL_Vertex> verts, pieces;
    bool clipping = false;
    SDL_Rect clip{};
    for (size_t i = 0; i < frame.drawn.size(); ++i) {
        const Drawn& d = frame.drawn[i];
        const Canvas::Element& e = d.element;
        // Masks: the clip is set again only between graphics of different masks.
        SDL_Rect want = e.clipped ? ClipRect(e.clip, map) : SDL_Rect{};
        if (e.clipped != clipping || (e.clipped && !SDL_RectEquals(&want, &clip))) {
            clipping = e.clipped;
            clip = want;
            SDL_RenderSetClipRect(renderer, clipping ? &clip : (hadClip ? &savedClip : nullptr));
        }
        if (clipping && (clip.w <= 0 || clip.h <= 0)) continue;  // an empty mask shows nothing
        const UIMesh& mesh = frame.meshes[d.mesh];
        DrawMesh(renderer, mesh, e, map, verts, pieces);
    }
    SDL_RenderSetClipRect(renderer, hadClip ? &savedClip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

// What DrawUi will draw this frame, as a hash of every drawn graphic's triangles, art and mask (PrepareUi ran
// for the frame: the cover tests come first).
std::optional<std::uint64_t> UiSignature() {
    const Prepared& f = frame;
    if (!f.ready) return std::nullopt;
    PixelHasher hash(0x756920706173ull);
    const float mapping[5] = {f.map.kx, f.map.ky, f.map.screenHeight, f.map.outputScale,
                              f.map.software ? 1.0f : 0.0f};
    hash.Add(mapping, sizeof mapping);  // field by field: a struct's padding is no part of it
    auto text = [&hash](const std::string* s) {
        const std::size_t n = s ? s->size() : 0;
        hash.Add(&n, sizeof n);
        if (n) hash.Add(s->data(), n);
    };
    for (const Drawn& d : f.drawn) {
        const Canvas::Element& e = d.element;
        const float placement[4] = {e.alpha, e.scale, e.offset.x, e.offset.y};
        hash.Add(placement, sizeof placement);
        hash.Add(&e.clipped, sizeof e.clipped);
        if (e.clipped) hash.Add(&e.clip, sizeof e.clip);
        const UIMesh& mesh = f.meshes[d.mesh];
        hash.Add(mesh.vertices.data(), mesh.vertices.size() * sizeof(UIVertex));
        hash.Add(mesh.indices.data(), mesh.indices.size() * sizeof(int));
        text(&mesh.sprite);
        // A text's pixels live in its own texture object: which one, and which of its surfaces.
        const std::uintptr_t texture = reinterpret_cast<std::uintptr_t>(mesh.texture);
        const unsigned long long version = mesh.texture ? mesh.texture->version : 0;
        hash.Add(&texture, sizeof texture);
        hash.Add(&version, sizeof version);
        for (const UISpriteQuad& q : mesh.spriteQuads) {
            text(q.sprite);
            hash.Add(&q.pixelSize, sizeof q.pixelSize);
            hash.Add(&q.firstVertex, sizeof q.firstVertex);
        }
    }
    return hash.Finish();
}

}  // namespace

void EnsureUiPass() {
    static bool added = false;
    if (added) return;
    added = true;
    Renderer2D::Instance().AddPass(DrawUi, Renderer2D::kUiPass, PrepareUi, UiSignature);
    // Components start with their user interface laid out: a tween that starts from a position reads the
    // one on screen, also in the first frame of a scene, which starts before it is drawn.
    Engine::Instance().SetBeforeStartHook([] {
        if (Screen::width <= 0 || Screen::height <= 0) return;
        for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) canvas->Layout();
    });
    Image::SetSpriteSizeLookup(SpriteSizeOf);
}

const UiPassStats& LastUiPass() {
    return stats;
}

}  // namespace Platform::Backend
