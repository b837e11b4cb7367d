#pragma once
// An edge collider: a chain of line segments through `points` (open, or closed into a loop), hit from both
// sides.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform {

class EdgeCollider2D : public Collider2D {
  public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};  // at least 2, local units
    float edgeRadius = 0.0f;  // thickens every segment by this much on each side, local units, at least 0
    bool closed = false;      // true: the last point joins the first

    void Fields(FieldVisitor& f) override {
        Collider2D::Fields(f);
        f("points", points);
        f("edgeRadius", edgeRadius);
        f("closed", closed);
    }
    void GetGeometry(Geometry& out) const override;
};

}  // namespace Platform
