#pragma once
// Turns a collider's local geometry, scaled, into Box2D fixtures on one body (concave outlines split convex).

#include <box2d/box2d.h>

#include <cstdint>

#include "platform/physics/Collider2D.h"

namespace Platform::PhysicsBackend {

// Points closer than this (after scaling) are merged; pieces thinner than it are dropped.
inline constexpr float kWeldDistance = b2_linearSlop;

// Adds the fixtures of `geometry` scaled by `scale` (about the body origin) to `body`; every fixture's
// user data is `user`. Returns the number of fixtures added (0 for an empty or degenerate shape).
int AddFixtures(b2Body& body, const Collider2D::Geometry& geometry, Vector2 scale, std::uintptr_t user);

}  // namespace Platform::PhysicsBackend
