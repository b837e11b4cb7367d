/*
 * Turns an image's rectangle and sprite into mesh vertices. PopulateMesh takes the local
 * rectangle, shrinks it when the sprite's shape is to be kept, then emits a whole quad, a cropped
 * quad or a triangle fan, passing each point through the transform. Sprite sizes come through one
 * lookup shared by all images; until it is installed they read as zero, and the steps that depend
 * on them are skipped.
 */
#include "platform/gui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

LONGARM_COMPONENT(Image)

namespace {

Image::SpriteSizeLookup spriteSizeLookup = nullptr;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// A point on the edge of the unit square (-1..1) in the direction of `degrees` from its centre.
Vector2 SquareEdge(float degrees) {
    float dx = std::cos(degrees * kDegToRad), dy = std::sin(degrees * kDegToRad);
    // Dividing by the larger component pushes the point out to the square: 45 degrees gives
    // (0.707, 0.707) / 0.707 = (1, 1). Sine and cosine are never both zero, so m is positive.
    float m = std::max(std::fabs(dx), std::fabs(dy));
    return {dx / m, dy / m};
}

// Fan outline of a radial fill in unit-square coordinates, from the start ray round to the end ray.
void RadialOutline(float start, float sweep, bool clockwise, std::vector<Vector2>& out) {
    float dir = clockwise ? -1.0f : 1.0f;
    out.push_back(SquareEdge(start));
    // Corners of the square sit at 45 + 90k degrees; walk them in the fill's direction.
    float corner = clockwise ? 45.0f + 90.0f * std::ceil((start - 45.0f) / 90.0f - 1.0f)
                             : 45.0f + 90.0f * std::floor((start - 45.0f) / 90.0f + 1.0f);
    // From -90 clockwise the first corner is 45 + 90 * ceil(-2.5) = -135. With a sweep of 90 it is
    // reached after 45 and kept; the next, at 135, ends the loop, so the outline is start, corner,
    // end.
    for (int i = 0; i < 4; ++i, corner += 90.0f * dir) {
        float passed = (corner - start) * dir;
        if (passed <= 0.0f || passed >= sweep) break;
        out.push_back(SquareEdge(corner));
    }
    out.push_back(SquareEdge(start + sweep * dir));
}

}  // namespace

void Image::SetSpriteSizeLookup(SpriteSizeLookup lookup) {
    spriteSizeLookup = lookup;
}

Vector2 Image::SpriteSize(const std::string& path) {
    if (path.empty() || !spriteSizeLookup) return {};
    return spriteSizeLookup(path);
}

void Image::SetNativeSize() {
    Vector2 s = SpriteSize(sprite);
    if (s.x <= 0.0f || s.y <= 0.0f) return;
    RectTransform& rt = rectTransform();
    rt.SetSize(0, s.x);
    rt.SetSize(1, s.y);
}

void Image::PopulateMesh(UIMesh& mesh, float alpha) {
    UIRect r = rectTransform().rect();
    if (preserveAspect) {
        Vector2 s = SpriteSize(sprite);
        if (s.x > 0.0f && s.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
            // The smaller ratio makes both sides fit: a 50x50 sprite in a 200x100 rectangle gets k
            // = min(4, 2) = 2, so it becomes 100x100 with 50 free on the left and right.
            float k = std::min(r.width / s.x, r.height / s.y);
            float w = s.x * k, h = s.y * k;
            r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
        }
    }
    const Transform& t = transform();
    Color c = DrawColor(alpha);
    mesh.sprite = sprite;
    auto at = [&](Vector2 uv) { return t.TransformPoint({r.x + uv.x * r.width, r.y + uv.y * r.height}); };
    // The same fractions serve as position and texture coordinates, so a partial fill crops the
    // sprite instead of squeezing it.
    auto quad = [&](float u0, float v0, float u1, float v1) {
        Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        Vector2 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = at(uvs[i]);
        mesh.AddQuad(corners, uvs, c);
    };

    float fill = fillAmount > 0.0f ? std::min(fillAmount, 1.0f) : 0.0f;  // NaN draws nothing
    if (type == Type::Simple) {
        quad(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    if (fill <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1)
                quad(1.0f - fill, 0.0f, 1.0f, 1.0f);
            else
                quad(0.0f, 0.0f, fill, 1.0f);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                quad(0.0f, 1.0f - fill, 1.0f, 1.0f);
            else
                quad(0.0f, 0.0f, 1.0f, fill);
            return;
        case FillMethod::Radial360: {
            static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            float start = kStart[std::clamp(fillOrigin, 0, 3)];
            std::vector<Vector2> outline;
            RadialOutline(start, 360.0f * fill, fillClockwise, outline);
            // The mesh may already hold vertices, so the fan's indices count from here.
            int centre = static_cast<int>(mesh.vertices.size());
            mesh.vertices.push_back({at({0.5f, 0.5f}), {0.5f, 0.5f}, c});
            for (Vector2 p : outline) {
                Vector2 uv{0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y};
                mesh.vertices.push_back({at(uv), uv, c});
            }
            // The outline holds both end rays, so n points give n - 1 triangles and the fan is not
            // closed.
            for (int i = 0; i + 1 < static_cast<int>(outline.size()); ++i) {
                mesh.indices.push_back(centre);
                mesh.indices.push_back(centre + 1 + i);
                mesh.indices.push_back(centre + 2 + i);
            }
            return;
        }
    }
}

}  // namespace Platform
