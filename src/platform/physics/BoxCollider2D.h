#pragma once
// A box collider: `size` centred on `offset`, optionally rounded by `edgeRadius`.

#include "platform/physics/Collider2D.h"

namespace Platform {

class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1.0f, 1.0f};  // full width and height in local units, each above 0
    float edgeRadius = 0.0f;   // rounds the corners and grows the box by this much, local units, at least 0

    void Fields(FieldVisitor& f) override {
        Collider2D::Fields(f);
        f("size", size);
        f("edgeRadius", edgeRadius);
    }
    void GetGeometry(Geometry& out) const override;
};

}  // namespace Platform
