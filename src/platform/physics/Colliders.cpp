/*
 * Ties colliders to the physics world and turns their fields into plain local shapes. Enabling
 * adds the collider and keeps the returned body; disabling or destroying hands that body back, and
 * a null body_ marks a collider as out of the world. Each GetGeometry sets every field of `out`,
 * because the caller may pass in one that still holds an earlier shape.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/backend/PhysicsWorld.h"

namespace Platform {

Collider2D::~Collider2D() {
    // Does nothing after OnDisable, which has already cleared body_.
    if (body_) PhysicsBackend::PhysicsWorld::Get().Remove(body_);
    body_ = nullptr;
}

void Collider2D::OnEnable() {
    // A repeated enable keeps the existing body instead of adding the collider twice.
    if (!body_) body_ = PhysicsBackend::PhysicsWorld::Get().Add(*this);
}

void Collider2D::OnDisable() {
    if (body_) PhysicsBackend::PhysicsWorld::Get().Remove(body_);
    body_ = nullptr;
}

void CircleCollider2D::GetGeometry(Geometry& out) const {
    out.kind = Geometry::Kind::Circle;
    out.center = offset;
    out.radius = radius;
    out.points.clear();
    out.closed = false;
}

void BoxCollider2D::GetGeometry(Geometry& out) const {
    out.kind = Geometry::Kind::Polygon;
    out.center = offset;
    out.radius = edgeRadius;
    // With size {2, 1} and offset {3, 0} the corners run counterclockwise from {2, -0.5} to {4,
    // 0.5} and on to {2, 0.5}.
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out.points.resize(4);
    out.points[0] = {offset.x - hx, offset.y - hy};
    out.points[1] = {offset.x + hx, offset.y - hy};
    out.points[2] = {offset.x + hx, offset.y + hy};
    out.points[3] = {offset.x - hx, offset.y + hy};
    out.closed = true;
}

void PolygonCollider2D::GetGeometry(Geometry& out) const {
    out.kind = Geometry::Kind::Polygon;
    out.center = offset;
    out.radius = 0.0f;
    out.points.resize(points.size());
    // The offset is already in the points, so it must not be added again from `center`.
    for (size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
    out.closed = true;
}

void EdgeCollider2D::GetGeometry(Geometry& out) const {
    out.kind = Geometry::Kind::Chain;
    out.center = offset;
    out.radius = edgeRadius;
    out.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
    out.closed = closed;
}

LONGARM_COMPONENT(CircleCollider2D)
LONGARM_COMPONENT(BoxCollider2D)
LONGARM_COMPONENT(PolygonCollider2D)
LONGARM_COMPONENT(EdgeCollider2D)

}  // namespace Platform
