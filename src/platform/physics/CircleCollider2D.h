#pragma once
// A circle collider: `radius` about `offset`, scaled by the larger of the object's x and y scale.

#include "platform/physics/Collider2D.h"

namespace Platform {

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;  // local units, above 0 (0 or less: the collider has no shape)

    void Fields(FieldVisitor& f) override {
        Collider2D::Fields(f);
        f("radius", radius);
    }
    void GetGeometry(Geometry& out) const override;
};

}  // namespace Platform
