#include "platform/physics/backend/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::PhysicsBackend {
namespace {

using Kind = Collider2D::Geometry::Kind;

float Cross(b2Vec2 a, b2Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Twice the signed area; positive for counter-clockwise.
float SignedArea2(const std::vector<b2Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a;
}

// Drops points that repeat their predecessor (closer than the weld distance); for a loop also the last
// point when it repeats the first.
void Weld(std::vector<b2Vec2>& p, bool loop) {
    std::vector<b2Vec2> out;
    out.reserve(p.size());
    for (const b2Vec2& v : p)
        if (out.empty() || b2Distance(out.back(), v) >= kWeldDistance) out.push_back(v);
    while (loop && out.size() > 1 && b2Distance(out.back(), out.front()) < kWeldDistance) out.pop_back();
    p.swap(out);
}

// Removes vertices where the outline runs straight on (or folds back onto itself with zero area).
void DropStraight(std::vector<b2Vec2>& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            b2Vec2 e1 = b - a, e2 = c - b;
            // Sine of the turn angle below ~1e-5: straight.
            if (std::fabs(Cross(e1, e2)) <= 1e-5f * e1.Length() * e2.Length()) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
}

// Strictly convex, counter-clockwise, with no edge shorter than the weld distance.
bool IsConvexPiece(const std::vector<b2Vec2>& p) {
    const size_t n = p.size();
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    for (size_t i = 0; i < n; ++i) {
        b2Vec2 e1 = p[(i + 1) % n] - p[i], e2 = p[(i + 2) % n] - p[(i + 1) % n];
        if (e1.Length() < kWeldDistance) return false;
        if (Cross(e1, e2) <= 1e-5f * e1.Length() * e2.Length()) return false;
    }
    return SignedArea2(p) > 2e-6f;
}

bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Inclusive of the edges: a vertex touching the ear's edge blocks it.
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise outline into triangles (indices into p).
// Returns false when no ear can be found (self-intersecting outline); the triangles found so far stay.
bool Triangulate(const std::vector<b2Vec2>& p, std::vector<std::vector<int>>& out) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            b2Vec2 a = p[ia], b = p[ib], c = p[ic];
            float turn = Cross(b - a, c - b);
            if (std::fabs(turn) <= 1e-7f) {  // zero-area corner: drop it without a triangle
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0.0f) continue;  // reflex corner
            bool blocked = false;
            for (int j : ring) {
                if (j == ia || j == ib || j == ic) continue;
                b2Vec2 q = p[j];
                if ((q == a) || (q == b) || (q == c)) continue;
                if (InTriangle(q, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    if (ring.size() == 3) out.push_back({ring[0], ring[1], ring[2]});
    return true;
}

// Joins pieces that share an edge while the union stays convex and within Box2D's vertex limit.
void MergePieces(const std::vector<b2Vec2>& p, std::vector<std::vector<int>>& pieces) {
    std::vector<b2Vec2> scratch;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const auto& A = pieces[i];
                const auto& B = pieces[j];
                if (A.size() + B.size() - 2 > b2_maxPolygonVertices) continue;
                for (size_t ea = 0; ea < A.size() && !merged; ++ea) {
                    int a0 = A[ea], a1 = A[(ea + 1) % A.size()];
                    for (size_t eb = 0; eb < B.size(); ++eb) {
                        if (B[eb] != a1 || B[(eb + 1) % B.size()] != a0) continue;
                        // A without edge a0->a1, then B's vertices from after a0 round to before a1.
                        std::vector<int> joined;
                        for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(ea + 1 + k) % A.size()]);
                        for (size_t k = 2; k < B.size(); ++k) joined.push_back(B[(eb + k) % B.size()]);
                        scratch.clear();
                        for (int v : joined) scratch.push_back(p[v]);
                        if (!IsConvexPiece(scratch)) break;
                        pieces[i] = std::move(joined);
                        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                        break;
                    }
                }
            }
        }
    }
}

// Fills a Box2D polygon directly from a convex counter-clockwise piece (no hull pass, no asserts).
void FillPolygon(b2PolygonShape& shape, const std::vector<b2Vec2>& v, float radius) {
    const int n = static_cast<int>(v.size());
    shape.m_count = n;
    b2Vec2 centroid(0.0f, 0.0f);
    float area = 0.0f;
    for (int i = 0; i < n; ++i) {
        shape.m_vertices[i] = v[static_cast<size_t>(i)];
        b2Vec2 e = v[static_cast<size_t>((i + 1) % n)] - v[static_cast<size_t>(i)];
        b2Vec2 normal(e.y, -e.x);
        normal.Normalize();
        shape.m_normals[i] = normal;
        // Triangle fan from vertex 0.
        if (i >= 1 && i + 1 < n) {
            b2Vec2 e1 = v[static_cast<size_t>(i)] - v[0], e2 = v[static_cast<size_t>(i + 1)] - v[0];
            float a = 0.5f * Cross(e1, e2);
            area += a;
            centroid += (a / 3.0f) * (v[0] + v[static_cast<size_t>(i)] + v[static_cast<size_t>(i + 1)]);
        }
    }
    shape.m_centroid = area > 0.0f ? (1.0f / area) * centroid : v[0];
    shape.m_radius = radius;
}

b2Fixture* Attach(b2Body& body, const b2Shape& shape, std::uintptr_t user) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0.0f;
    def.userData.pointer = user;
    return body.CreateFixture(&def);
}

int AddPolygon(b2Body& body, std::vector<b2Vec2> pts, float radius, std::uintptr_t user) {
    Weld(pts, true);
    DropStraight(pts);
    if (pts.size() < 3) return 0;
    if (SignedArea2(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
    if (SignedArea2(pts) <= 2e-6f) return 0;
    b2PolygonShape shape;
    if (IsConvexPiece(pts)) {
        FillPolygon(shape, pts, radius);
        Attach(body, shape, user);
        return 1;
    }
    std::vector<std::vector<int>> pieces;
    Triangulate(pts, pieces);  // a self-intersecting outline keeps the pieces found before the knot
    MergePieces(pts, pieces);
    int added = 0;
    std::vector<b2Vec2> piece;
    for (const auto& idx : pieces) {
        piece.clear();
        for (int i : idx) piece.push_back(pts[static_cast<size_t>(i)]);
        if (!IsConvexPiece(piece)) continue;  // a sliver
        FillPolygon(shape, piece, radius);
        Attach(body, shape, user);
        ++added;
    }
    return added;
}

int AddChain(b2Body& body, std::vector<b2Vec2> pts, bool closed, float radius, std::uintptr_t user) {
    Weld(pts, closed);
    if (pts.size() < 2) return 0;
    int added = 0;
    b2EdgeShape edge;
    const size_t segments = (closed && pts.size() >= 3) ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        edge.SetTwoSided(pts[i], pts[(i + 1) % pts.size()]);
        edge.m_radius = radius;
        Attach(body, edge, user);
        ++added;
    }
    return added;
}

}  // namespace

int AddFixtures(b2Body& body, const Collider2D::Geometry& g, Vector2 scale, std::uintptr_t user) {
    const float maxScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const float radius = g.radius * maxScale;
    if (!std::isfinite(radius) || !std::isfinite(scale.x) || !std::isfinite(scale.y)) return 0;
    auto scaled = [&](Vector2 p) { return b2Vec2(p.x * scale.x, p.y * scale.y); };
    switch (g.kind) {
        case Kind::None:
            return 0;
        case Kind::Circle: {
            b2Vec2 c = scaled(g.center);
            if (!(radius > 0.0f) || !Finite(c)) return 0;
            b2CircleShape circle;
            circle.m_p = c;
            circle.m_radius = radius;
            Attach(body, circle, user);
            return 1;
        }
        case Kind::Polygon:
        case Kind::Chain: {
            if (radius < 0.0f) return 0;
            std::vector<b2Vec2> pts;
            pts.reserve(g.points.size());
            for (Vector2 p : g.points) {
                b2Vec2 v = scaled(p);
                if (!Finite(v)) return 0;
                pts.push_back(v);
            }
            return g.kind == Kind::Polygon ? AddPolygon(body, std::move(pts), radius, user)
                                           : AddChain(body, std::move(pts), g.closed, radius, user);
        }
    }
    return 0;
}

}  // namespace Platform::PhysicsBackend
