#include "platform/physics/backend/FixtureQueries.h"

#include <algorithm>
#include <cmath>

namespace Platform::PhysicsBackend {
namespace {

const b2Vec2 kOrigin(0.0f, 0.0f);

b2Transform At(b2Vec2 p) {
    b2Transform xf;
    xf.Set(p, 0.0f);
    return xf;
}

// Distance between the shape's core (without its radius) and a point, with the closest core point.
float CoreDistance(const b2DistanceProxy& shape, const b2Transform& xf, b2Vec2 c, b2Vec2& closest) {
    b2DistanceInput in;
    in.proxyA = shape;
    in.proxyB.Set(&kOrigin, 1, 0.0f);
    in.transformA = xf;
    in.transformB = At(c);
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    closest = out.pointA;
    return out.distance;
}

// Unit vector from `from` to `to`, or `otherwise` when they (nearly) coincide.
b2Vec2 Direction(b2Vec2 from, b2Vec2 to, b2Vec2 otherwise) {
    b2Vec2 d = to - from;
    return d.Normalize() > 1e-6f ? d : otherwise;
}

b2Vec2 Fallback(b2Vec2 translation) {
    float len = translation.Length();
    return len > 1e-9f ? (-1.0f / len) * translation : b2Vec2(0.0f, 1.0f);
}

// Contact of a circle that starts overlapping a shape: the nearest surface point and the normal that
// leads out of the shape from the circle's centre.
void InsideContact(const b2Fixture& f, b2Vec2 c, float d0, b2Vec2 closest, b2Vec2 translation,
                   FixtureHit& hit) {
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    const float ra = shape->m_radius;
    b2Vec2 n;
    b2Vec2 surface = closest;  // on the core
    if (d0 > 1e-4f) {
        n = Direction(closest, c, Fallback(translation));
    } else if (shape->GetType() == b2Shape::e_polygon) {
        // Centre inside the core: leave through the face it is least deep behind.
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        b2Vec2 local = b2MulT(xf, c);
        int best = 0;
        float bestSep = -b2_maxFloat;
        for (int i = 0; i < poly->m_count; ++i) {
            float s = b2Dot(poly->m_normals[i], local - poly->m_vertices[i]);
            if (s > bestSep) {
                bestSep = s;
                best = i;
            }
        }
        n = b2Mul(xf.q, poly->m_normals[best]);
        surface = c - bestSep * n;
    } else if (shape->GetType() == b2Shape::e_edge) {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        b2Vec2 e = b2Mul(xf.q, edge->m_vertex2 - edge->m_vertex1);
        n.Set(e.y, -e.x);
        if (n.Normalize() < b2_epsilon) n = Fallback(translation);
        if (b2Dot(n, translation) > 0.0f) n = -n;  // face the way the caster comes from
    } else {
        n = Fallback(translation);  // concentric circles
    }
    hit.fraction = 0.0f;
    hit.normal = n;
    hit.point = surface + ra * n;
}

bool IsSharp(const b2Shape* s) {
    return s->GetType() != b2Shape::e_circle && s->m_radius <= 0.0f;
}

}  // namespace

bool CastFixture(const b2Fixture& f, b2Vec2 c, float r, b2Vec2 L, FixtureHit& hit) {
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    const float ra = shape->m_radius;
    const float S = ra + r;  // core distance at contact
    b2DistanceProxy proxy;
    proxy.Set(shape, 0);
    b2Vec2 closest(0.0f, 0.0f);
    const bool moving = L.LengthSquared() > 0.0f;
    // A start farther than the contact distance from the fixture's box cannot be inside or touching.
    const b2AABB& box = f.GetAABB(0);
    const float near = r + kInsideSlop;
    const bool mayTouch = c.x >= box.lowerBound.x - near && c.x <= box.upperBound.x + near &&
                          c.y >= box.lowerBound.y - near && c.y <= box.upperBound.y + near;
    const float d0 = mayTouch ? CoreDistance(proxy, xf, c, closest) : b2_maxFloat;
    hit.refine = false;

    if (!moving) {
        if (d0 > S) return false;
        InsideContact(f, c, d0, closest, L, hit);
        return true;
    }
    if (d0 < std::max(S - kInsideSlop, 1e-6f)) {
        InsideContact(f, c, d0, closest, L, hit);
        return true;
    }
    if (d0 <= S + kCastTolerance) {
        // Touching at the start: a hit only when moving into the shape (distance to a convex shape
        // cannot shrink along a move that starts by leaving or sliding along it).
        b2Vec2 n0 = Direction(closest, c, Fallback(L));
        if (b2Dot(L, n0) >= 0.0f) return false;
        hit.fraction = kTouchFraction;
        hit.normal = n0;
        hit.point = closest + ra * n0;
        return true;
    }
    if (r <= 0.0f && (shape->GetType() == b2Shape::e_circle || IsSharp(shape))) {
        b2RayCastInput in;
        in.p1 = c;
        in.p2 = c + L;
        in.maxFraction = 1.0f;
        b2RayCastOutput out;
        if (!shape->RayCast(&out, in, xf, 0)) return false;
        hit.fraction = std::clamp(out.fraction, kTouchFraction, 1.0f);
        hit.normal = out.normal;
        hit.point = c + hit.fraction * L;
        return true;
    }
    // b2ShapeCast stops at core distance max(rA', rB') sum minus b2_polygonRadius, where each radius is
    // raised to at least b2_polygonRadius; pick the proxy radii so that the stop is at S.
    const float rb = std::max(r, b2_polygonRadius);
    const float raCast = std::max(S - rb + b2_polygonRadius, b2_polygonRadius);
    b2ShapeCastInput in;
    in.proxyA = proxy;
    in.proxyA.m_radius = raCast;
    in.proxyB.Set(&kOrigin, 1, r);
    in.transformA = xf;
    in.transformB = At(c);
    in.translationB = L;
    b2ShapeCastOutput out;
    if (!b2ShapeCast(&out, &in)) return false;
    hit.fraction = std::clamp(out.lambda, kTouchFraction, 1.0f);
    b2Vec2 n = out.normal;
    if (!(n.Normalize() > 0.5f)) n = Fallback(L);
    hit.normal = n;
    hit.point = out.point - (raCast - ra) * n;  // out.point lies raCast out from the core
    hit.refine = true;
    return true;
}

void RefineHit(const b2Fixture& f, b2Vec2 c, b2Vec2 L, FixtureHit& hit) {
    if (!hit.refine) return;
    hit.refine = false;
    // The cast's own normal comes from its last simplex and can be a few degrees off at grazing angles;
    // the closest features at the stop give the exact one.
    b2DistanceProxy proxy;
    proxy.Set(f.GetShape(), 0);
    b2Vec2 stop = c + hit.fraction * L, closest;
    float d = CoreDistance(proxy, f.GetBody()->GetTransform(), stop, closest);
    if (d <= 1e-6f) return;
    hit.normal = Direction(closest, stop, hit.normal);
    hit.point = closest + f.GetShape()->m_radius * hit.normal;
}

bool OverlapFixture(const b2Fixture& f, b2Vec2 c, float r) {
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (r <= 0.0f && IsSharp(shape)) return shape->GetType() == b2Shape::e_polygon && shape->TestPoint(xf, c);
    b2DistanceProxy proxy;
    proxy.Set(shape, 0);
    b2Vec2 closest;
    return CoreDistance(proxy, xf, c, closest) <= shape->m_radius + r;
}

bool SegmentTouchesBox(b2Vec2 p, b2Vec2 d, float maxT, const b2AABB& box, float grow) {
    float tmin = 0.0f, tmax = maxT;
    const float lo[2] = {box.lowerBound.x - grow, box.lowerBound.y - grow};
    const float hi[2] = {box.upperBound.x + grow, box.upperBound.y + grow};
    const float ps[2] = {p.x, p.y};
    const float ds[2] = {d.x, d.y};
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(ds[a]) < 1e-12f) {
            if (ps[a] < lo[a] || ps[a] > hi[a]) return false;
            continue;
        }
        float inv = 1.0f / ds[a];
        float t1 = (lo[a] - ps[a]) * inv, t2 = (hi[a] - ps[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

}  // namespace Platform::PhysicsBackend
