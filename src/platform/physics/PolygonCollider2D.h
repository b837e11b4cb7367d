#pragma once
// A polygon collider: one closed outline, convex or concave, in the object's local space plus `offset`.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform {

class PolygonCollider2D : public Collider2D {
  public:
    // Outline vertices in order (either winding), at least 3, not self-intersecting; a concave outline
    // is split into convex pieces. Points closer than 0.005 units (after scaling) are merged.
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void Fields(FieldVisitor& f) override {
        Collider2D::Fields(f);
        f("points", points);
    }
    void GetGeometry(Geometry& out) const override;
};

}  // namespace Platform
