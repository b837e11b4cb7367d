#include "platform/gui/backend/UIPass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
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
#include "platform/render/backend/DrawList.h"
#include "platform/render/backend/RenderContext.h"
#include "platform/render/backend/SdlAccess.h"
#include "platform/render/backend/TextureCache.h"

namespace Platform::Backend {
namespace {

UiPassStats stats;

Vector2 SpriteSizeOf(const std::string& path) {
    SpriteInfo info = Textures().Info(path);
    if (info.missing) return {};
    return {info.naturalWidth, info.naturalHeight};
}

struct Mapping {
    float kx = 1.0f, ky = 1.0f;  // screen pixels to renderer units
    float screenHeight = 0.0f;
    float outputScale = 1.0f;              // output pixels per renderer unit
    float offsetX = 0.0f, offsetY = 0.0f;  // output pixels of the renderer's origin
};

// A mask's screen rectangle in output pixels, rounded outwards to whole renderer units first (as a clip
// set in renderer units would be).
SDL_Rect ClipRect(const UIRect& r, const Mapping& map) {
    float x0 = r.x * map.kx, x1 = (r.x + r.width) * map.kx;
    float y0 = (map.screenHeight - r.y - r.height) * map.ky, y1 = (map.screenHeight - r.y) * map.ky;
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    const float s = map.outputScale;
    return {static_cast<int>(std::floor(static_cast<float>(ix0) * s + map.offsetX)),
            static_cast<int>(std::floor(static_cast<float>(iy0) * s + map.offsetY)),
            static_cast<int>(std::ceil(static_cast<float>(std::max(0, ix1 - ix0)) * s)),
            static_cast<int>(std::ceil(static_cast<float>(std::max(0, iy1 - iy0)) * s))};
}

// True for four corners (lower-left, upper-left, upper-right, lower-right, in output pixels, y down) of an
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

// What a graphic draws with: a text's own texture, art of the texture cache at a size, or nothing (a fill).
struct Source {
    UITexture* pixels = nullptr;
    TextureRequest art;  // path nullptr: none
};

DrawItem& WithSource(DrawItem& item, const Source& from) {
    item.pixels = from.pixels;
    item.version = from.pixels ? from.pixels->version : 0;
    item.art = from.art.path;
    item.artWidth = from.art.pixelWidth;
    item.artHeight = from.art.pixelHeight;
    return item;
}

// One upright, unflipped, single-coloured quad (most images and every text) as a copy or fill: renderers
// copy a rectangle faster than they rasterise two triangles.
bool AddUprightQuad(DrawList& list, const Source& from, const std::vector<int>& indices,
                    const std::vector<SDL_Vertex>& v) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad) ||
        !UprightOneColour(v.data()))
        return false;
    const SDL_FPoint &ll = v[0].position, &ul = v[1].position, &ur = v[2].position;
    const SDL_FPoint &tll = v[0].tex_coord, &tul = v[1].tex_coord, &tur = v[2].tex_coord;
    const SDL_Color& c = v[0].color;
    SDL_FRect dst{ul.x, ul.y, ur.x - ul.x, ll.y - ul.y};
    if (!from.pixels && !from.art.path) {
        list.Fill(dst, c);
        return true;
    }
    DrawItem& item = WithSource(list.Copy(nullptr, nullptr, dst, c), from);
    item.snap = true;  // laid out at its drawn size
    if (tul.x != 0.0f || tul.y != 0.0f || tur.x != 1.0f || tll.y != 1.0f) {
        item.wholeTexture = false;
        item.uv0 = SDL_FPoint{tul.x, tul.y};
        item.uv1 = SDL_FPoint{tur.x, tll.y};
    }
    // A text's part is known now (art's when it is made).
    if (from.pixels && !DrawList::PartFromUv(item, from.pixels->surface->w, from.pixels->surface->h))
        item.pixels = nullptr;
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

// A vertex in output pixels.
SDL_Vertex ToOutput(const UIVertex& v, const Canvas::Element& e, const Mapping& map) {
    Vector2 p = v.position * e.scale + e.offset;
    SDL_Vertex s;
    s.position = {p.x * map.kx * map.outputScale + map.offsetX,
                  (map.screenHeight - p.y) * map.ky * map.outputScale + map.offsetY};
    s.color = ToSdlColor(v.color.r, v.color.g, v.color.b, v.color.a);
    s.tex_coord = {v.uv.x, 1.0f - v.uv.y};
    return s;
}

// Triangles the upright-quad copy does not take, cut small enough for the software rasteriser.
void AddPieces(DrawList& list, const Source& from, const std::vector<int>& indices,
               const std::vector<SDL_Vertex>& verts, std::vector<SDL_Vertex>& pieces) {
    pieces.clear();
    const int count = static_cast<int>(verts.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        AddTriangle(verts[a], verts[b], verts[c], kLongestEdge * kLongestEdge, 0, pieces);
    }
    WithSource(list.Triangles(nullptr, pieces.data(), static_cast<int>(pieces.size())), from);
}

// One whole-texture quad that is a turned (or mirrored) rectangle of one colour, as a turned copy: a
// renderer smooths a turned copy, while the software renderer's triangles sample the nearest texel.
bool AddTurnedQuad(DrawList& list, const Source& from, const std::vector<SDL_Vertex>& v) {
    // Lower-left, upper-left, upper-right, lower-right, in output pixels (y down).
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
    const double angle = std::atan2(ey, ex) * 180.0 / 3.14159265358979;
    WithSource(list.CopyTurned(nullptr, nullptr, dst, angle, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE, c),
               from);
    return true;
}

// A mesh of quads with art of their own (skeletal animations): each quad drawn with its own texture.
void AddSpriteQuads(DrawList& list, const UIMesh& mesh, const Canvas::Element& e, const Mapping& map,
                    std::vector<SDL_Vertex>& verts, std::vector<SDL_Vertex>& pieces) {
    static const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
    bool drew = false;
    for (const UISpriteQuad& q : mesh.spriteQuads) {
        if (!q.sprite || q.firstVertex < 0 || q.firstVertex + 4 > static_cast<int>(mesh.vertices.size()))
            continue;
        Source from;
        from.art = QuadRequestFor(q, e, map);
        verts.clear();
        for (int i = 0; i < 4; ++i) verts.push_back(ToOutput(mesh.vertices[q.firstVertex + i], e, map));
        if (!AddUprightQuad(list, from, kQuad, verts) && !AddTurnedQuad(list, from, verts))
            AddPieces(list, from, kQuad, verts, pieces);
        drew = true;
    }
    if (drew) ++stats.graphicsDrawn;
}

void AddMesh(DrawList& list, const UIMesh& mesh, const Canvas::Element& e, const Mapping& map,
             std::vector<SDL_Vertex>& verts, std::vector<SDL_Vertex>& pieces) {
    if (!mesh.spriteQuads.empty()) {
        AddSpriteQuads(list, mesh, e, map, verts, pieces);
        return;
    }
    Source from;
    verts.clear();
    for (const UIVertex& v : mesh.vertices) verts.push_back(ToOutput(v, e, map));
    if (mesh.texture) {
        if (!mesh.texture->surface) return;
        from.pixels = mesh.texture;
    } else if (!mesh.sprite.empty()) {
        from.art = RequestFor(mesh, e, map);
    }
    if (!AddUprightQuad(list, from, mesh.indices, verts)) AddPieces(list, from, mesh.indices, verts, pieces);
    ++stats.graphicsDrawn;
}

// The frame's graphics, laid out and meshed. Kept between frames: the pass allocates nothing once they
// have grown; the list's art names point into the meshes until the next frame.
struct Prepared {
    std::vector<Canvas::Element> elements;
    std::deque<UIMesh> meshes;  // grows without moving a mesh: the list points at their art names
    std::vector<SDL_Vertex> verts, pieces;
};
Prepared frame;

bool MappingFor(const DrawList& list, Mapping& map) {
    if (Screen::width <= 0 || Screen::height <= 0) return false;
    const float logicalW = list.screenWidth(), logicalH = list.screenHeight();
    if (logicalW <= 0.0f || logicalH <= 0.0f) return false;
    map = Mapping{};
    map.kx = logicalW / static_cast<float>(Screen::width);
    map.ky = logicalH / static_cast<float>(Screen::height);
    map.screenHeight = static_cast<float>(Screen::height);
    map.outputScale = list.scale();
    map.offsetX = list.offsetX();
    map.offsetY = list.offsetY();
    return true;
}

// Every canvas laid out and every graphic's mesh appended to the frame's list, canvases in draw order.
void BuildUi(DrawList& list) {
    stats = UiPassStats{};
    Prepared& f = frame;
    Mapping map;
    if (!MappingFor(list, map)) return;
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
            ++used;
            // Masks: a clip item only between graphics of different masks (the list drops repeats).
            if (e.clipped) {
                const SDL_Rect clip = ClipRect(e.clip, map);
                list.Clip(&clip);
                if (clip.w <= 0 || clip.h <= 0) continue;  // an empty mask shows nothing
            } else {
                list.Clip(nullptr);
            }
            AddMesh(list, mesh, e, map, f.verts, f.pieces);
        }
    }
    list.Clip(nullptr);
}

}  // namespace

void EnsureUiPass() {
    static bool added = false;
    if (added) return;
    added = true;
    Renderer2D::Instance().AddPass(BuildUi, Renderer2D::kUiPass);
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
