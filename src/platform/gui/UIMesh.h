#pragma once
// Triangles one user-interface graphic draws this frame: screen-space vertices, texture coordinates, colours.

#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace Platform {

struct UITexture;  // a texture owned by a graphic (text); defined by the drawing backend

struct UIVertex {
    Vector2 position;  // screen pixels, origin bottom-left, y up
    Vector2 uv;        // 0..1 across the texture, origin bottom-left, y up
    Color color;       // multiplied with the texture (alpha included)
};

// One quad of a mesh with art of its own (a skeleton's attachments): `sprite` rasterised at about
// `pixelSize` screen pixels, drawn over the four vertices from `firstVertex`.
struct UISpriteQuad {
    const std::string* sprite = nullptr;  // must outlive the frame's drawing
    Vector2 pixelSize;
    int firstVertex = 0;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;      // three per triangle, into `vertices`
    std::string sprite;            // asset path of the texture (images); empty: none
    UITexture* texture = nullptr;  // or pixels the graphic owns (texts); wins over `sprite`
    // When not empty the mesh is only these quads, each with its own art; `sprite` and `texture` unused.
    std::vector<UISpriteQuad> spriteQuads;

    void Clear() {
        vertices.clear();
        indices.clear();
        sprite.clear();
        texture = nullptr;
        spriteQuads.clear();
    }
    // Two triangles over four corners given lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color) {
        int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    // The same quad with art of its own.
    void AddSpriteQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, const std::string& art,
                       Vector2 pixelSize) {
        spriteQuads.push_back({&art, pixelSize, static_cast<int>(vertices.size())});
        AddQuad(corners, uvs, color);
    }
};

}  // namespace Platform
