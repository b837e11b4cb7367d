#pragma once
// Draws one sprite at its object's transform: explicit size, colour, sorting order, simple or tiled.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace Platform {

class SpriteRenderer : public Component {
public:
    enum class DrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

    std::string sprite;         // asset path under assets/ (SVG or PNG); empty draws nothing
    Vector2 size{1.0f, 1.0f};   // drawn size in world units, before the object's scale
    Color color{};              // multiplied with the sprite's pixels
    int sortingOrder = 0;       // higher draws later (on top)
    DrawMode drawMode = DrawMode::Simple;
    float pixelsPerUnit = 100;  // sprite pixels per world unit, for the sprite's natural size
    bool flipX = false;
    bool flipY = false;

    void Fields(FieldVisitor& f) override {
        f("sprite", sprite);
        f("size", size);
        f("color", color);
        f("sortingOrder", sortingOrder);
        f("drawMode", drawMode);
        f("pixelsPerUnit", pixelsPerUnit);
        f("flipX", flipX);
        f("flipY", flipY);
    }
};

}  // namespace Platform
