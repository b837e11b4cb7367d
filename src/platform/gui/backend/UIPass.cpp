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
    SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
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
    std::vector<Canvas::Element> elements;
    std::vector<SDL_Vertex> verts;
    UIMesh mesh;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        ++stats.canvases;
        canvas->Layout();
        elements.clear();
        canvas->Collect(elements);
        for (const Canvas::Element& e : elements) {
            if (e.alpha <= 0.0f) continue;
            mesh.Clear();
            e.graphic->PopulateMesh(mesh, e.alpha);
            if (mesh.indices.empty()) continue;
            DrawMesh(renderer, mesh, e, map, verts);
        }
    }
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
