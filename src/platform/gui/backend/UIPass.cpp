#include "platform/gui/backend/UIPass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UIMesh.h"
#include "platform/gui/backend/UITexture.h"
#include "platform/render/Renderer2D.h"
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
};

// A mask's screen rectangle in renderer units (y down), rounded outwards to whole units.
SDL_Rect ClipRect(const UIRect& r, const Mapping& map) {
    float x0 = r.x * map.kx, x1 = (r.x + r.width) * map.kx;
    float y0 = (map.screenHeight - r.y - r.height) * map.ky, y1 = (map.screenHeight - r.y) * map.ky;
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

// One upright, unflipped, single-coloured quad (most images and every text) as a plain copy or fill: the
// software renderer rasterises geometry triangle by triangle, several times slower than it copies.
bool DrawUprightQuad(SDL_Renderer* renderer, SDL_Texture* texture, const UIMesh& mesh,
                     const std::vector<SDL_Vertex>& v) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || mesh.indices.size() != 6 ||
        !std::equal(mesh.indices.begin(), mesh.indices.end(), kQuad))
        return false;
    // Lower-left, upper-left, upper-right, lower-right, in renderer units (y down).
    const SDL_FPoint &ll = v[0].position, &ul = v[1].position, &ur = v[2].position, &lr = v[3].position;
    if (!(ll.x == ul.x && ur.x == lr.x && ul.y == ur.y && ll.y == lr.y && ur.x > ul.x && ll.y > ul.y))
        return false;
    const SDL_FPoint &tll = v[0].tex_coord, &tul = v[1].tex_coord, &tur = v[2].tex_coord,
                     &tlr = v[3].tex_coord;
    if (!(tll.x == tul.x && tur.x == tlr.x && tul.y == tur.y && tll.y == tlr.y && tur.x > tul.x &&
          tll.y > tul.y))
        return false;
    const SDL_Color& c = v[0].color;
    for (const SDL_Vertex& x : v)
        if (x.color.r != c.r || x.color.g != c.g || x.color.b != c.b || x.color.a != c.a) return false;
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
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer, texture, whole ? nullptr : &src, &dst);
    return true;
}

void DrawMesh(SDL_Renderer* renderer, const UIMesh& mesh, const Canvas::Element& e, const Mapping& map,
              std::vector<SDL_Vertex>& verts) {
    SDL_Texture* texture = nullptr;
    if (mesh.texture) {
        texture = mesh.texture->TextureFor(renderer);
        if (!texture) return;
    } else if (!mesh.sprite.empty()) {
        // Rasterised at the size the whole rectangle takes on the output (a partial fill shows part of it).
        Vector2 c[4];
        e.graphic->rectTransform().GetWorldCorners(c);
        float w = Vector2::Distance(c[0], c[3]) * e.scale * map.kx * map.outputScale;
        float h = Vector2::Distance(c[0], c[1]) * e.scale * map.ky * map.outputScale;
        CachedTexture t = Textures().ForSize(mesh.sprite, std::max(w, 1.0f), std::max(h, 1.0f));
        texture = t.texture;
        if (!texture) return;
    }
    verts.clear();
    for (const UIVertex& v : mesh.vertices) {
        Vector2 p = v.position * e.scale + e.offset;
        SDL_Vertex s;
        s.position = {p.x * map.kx, (map.screenHeight - p.y) * map.ky};
        s.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
        s.tex_coord = {v.uv.x, 1.0f - v.uv.y};
        verts.push_back(s);
    }
    if (!DrawUprightQuad(renderer, texture, mesh, verts))
        SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()),
                           mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    ++stats.graphicsDrawn;
}

void DrawUi() {
    stats = UiPassStats{};
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer || Screen::width <= 0 || Screen::height <= 0) return;
    Vector2 logical = Renderer2D::Instance().ScreenSize();
    if (logical.x <= 0.0f || logical.y <= 0.0f) return;
    Mapping map;
    map.kx = logical.x / static_cast<float>(Screen::width);
    map.ky = logical.y / static_cast<float>(Screen::height);
    map.screenHeight = static_cast<float>(Screen::height);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ow > 0 && oh > 0) map.outputScale = std::min(ow / logical.x, oh / logical.y);

    SDL_BlendMode saved;
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Rect savedClip{};
    bool hadClip = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (hadClip) SDL_RenderGetClipRect(renderer, &savedClip);
    // Kept between frames: the pass allocates nothing once they have grown.
    static std::vector<Canvas::Element> elements;
    static std::vector<SDL_Vertex> verts;
    static UIMesh mesh;
    bool clipping = false;
    SDL_Rect clip{};
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        ++stats.canvases;
        canvas->Layout();
        canvas->Collect(elements);
        for (const Canvas::Element& e : elements) {
            if (e.alpha <= 0.0f) continue;
            mesh.Clear();
            e.graphic->PopulateMesh(mesh, e.alpha);
            if (mesh.indices.empty()) continue;
            // Masks: the clip is set again only between graphics of different masks.
            SDL_Rect want = e.clipped ? ClipRect(e.clip, map) : SDL_Rect{};
            if (e.clipped != clipping || (e.clipped && !SDL_RectEquals(&want, &clip))) {
                clipping = e.clipped;
                clip = want;
                SDL_RenderSetClipRect(renderer, clipping ? &clip : (hadClip ? &savedClip : nullptr));
            }
            if (clipping && (clip.w <= 0 || clip.h <= 0)) continue;  // an empty mask shows nothing
            DrawMesh(renderer, mesh, e, map, verts);
        }
    }
    SDL_RenderSetClipRect(renderer, hadClip ? &savedClip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

}  // namespace

void EnsureUiPass() {
    static bool added = false;
    if (added) return;
    added = true;
    Renderer2D::Instance().AddPass(DrawUi, Renderer2D::kUiPass);
    Image::SetSpriteSizeLookup(SpriteSizeOf);
}

const UiPassStats& LastUiPass() {
    return stats;
}

}  // namespace Platform::Backend
