#pragma once
// Exact tests of a circle (or point) against one Box2D fixture: cast, starting overlap, plain overlap.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace Platform::PhysicsBackend {

// A circle that overlaps a shape by less than this counts as touching, not as starting inside.
inline constexpr float kInsideSlop = b2_linearSlop;
// b2ShapeCast stops within this distance of the contact.
inline constexpr float kCastTolerance = 0.5f * b2_linearSlop;
// Fraction reported when a cast starts touching a shape and moves into it: just above 0, so that 0 keeps
// meaning "started inside".
inline constexpr float kTouchFraction = 1.0e-6f;

struct FixtureHit {
    float fraction = 1.0f;  // of the translation; 0 = started inside
    b2Vec2 point;           // on the shape's surface
    b2Vec2 normal;          // unit, out of the shape towards the caster
    bool refine = false;    // point and normal are the cast's estimate until RefineHit
};

// Circle of `radius` (0 = a ray) centred at `center`, moved by `translation` (may be zero: then only a
// starting overlap is reported). True on a hit within the translation.
bool CastFixture(const b2Fixture& fixture, b2Vec2 center, float radius, b2Vec2 translation, FixtureHit& hit);
// Replaces a cast hit's estimated point and normal by the exact closest features at the stop (done only
// for the hits a query returns).
void RefineHit(const b2Fixture& fixture, b2Vec2 center, b2Vec2 translation, FixtureHit& hit);

// True when the circle (radius 0: the point) touches or overlaps the fixture's shape.
bool OverlapFixture(const b2Fixture& fixture, b2Vec2 center, float radius);

// Whether the segment from p over p + d (t in 0..maxT) passes through the box grown by `grow`.
bool SegmentTouchesBox(b2Vec2 p, b2Vec2 d, float maxT, const b2AABB& box, float grow);

}  // namespace Platform::PhysicsBackend
