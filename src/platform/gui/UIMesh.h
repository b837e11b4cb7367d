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

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;      // three per triangle, into `vertices`
    std::string sprite;            // asset path of the texture (images); empty: none
    UITexture* texture = nullptr;  // or pixels the graphic owns (texts); wins over `sprite`

    void Clear() {
        vertices.clear();
        indices.clear();
        sprite.clear();
        texture = nullptr;
    }
    // Two triangles over four corners given lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color) {
        int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
};

}  // namespace Platform
