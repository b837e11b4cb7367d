#pragma once
// Base of the 2D colliders: a shape on a scene object that the physics queries see while enabled and active.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace Platform {

namespace PhysicsBackend {
struct ColliderBody;
}

// The shape follows its object's world position, z rotation and lossy scale. Queries see it from the
// moment it is enabled on an active object until it is disabled, deactivated or destroyed; its layer is
// the object's layer(). Shape fields changed on a live collider are picked up at the next frame or at
// Physics2D::SyncTransforms(). Subclasses that override OnEnable/OnDisable must call these.
class Collider2D : public Component {
  public:
    // The collider's shape in its object's local space, before the object's scale.
    struct Geometry {
        enum class Kind { None, Circle, Polygon, Chain };
        Kind kind = Kind::None;
        Vector2 center{};             // circle centre
        float radius = 0.0f;          // circle radius, or the rounding radius of a polygon or chain
        std::vector<Vector2> points;  // polygon outline (any winding, may be concave) or chain vertices
        bool closed = false;          // chain: the last point joins the first
        bool operator==(const Geometry&) const = default;
    };

    Vector2 offset{};        // shape centre relative to the object, in local units
    bool isTrigger = false;  // kept for scene data; queries hit triggers too

    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("offset", offset);
        f("isTrigger", isTrigger);
    }

    // Writes the local shape into `out` (reusing its storage).
    virtual void GetGeometry(Geometry& out) const = 0;

    // True while queries can see this collider (enabled and on an active object).
    bool inWorld() const { return body_ != nullptr; }

  protected:
    Collider2D() = default;

  private:
    PhysicsBackend::ColliderBody* body_ = nullptr;
};

}  // namespace Platform
