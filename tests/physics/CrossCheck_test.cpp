// Randomized cross-checks: CircleCast against a brute-force b2ShapeCast over every shape of the world, and
// concave polygons against a plain point-in-polygon test.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/backend/PhysicsWorld.h"

using namespace PhysicsTest;

namespace {

// The brute force runs b2ShapeCast on every fixture of the world, the very fixtures the facade built (the
// same representation: body-space shapes under their body transforms). Stock b2ShapeCast subtracts
// b2_polygonRadius from every pair (circles would stop 0.01 deep, which at grazing angles moves the stop
// by several hundredths along the path), so the brute force raises the shape's proxy radius by that
// amount and stops exactly at contact like the facade. Same routine, same shapes: distances agree within
// kSameTol; casts that start touching (within Box2D's slop) are only required to hit near the start.
constexpr float kSameTol = 1e-4f;
constexpr float kSlop = b2_linearSlop;

struct Brute {
    float distance = -1.0f;  // -1: no hit
    const Collider2D* collider = nullptr;
    bool touching = false;  // the nearest hit starts within the slop of contact
};

Brute BruteCast(Vector2 o, float r, Vector2 dir, float len) {
    Brute best;
    b2Vec2 origin(o.x, o.y), t(dir.x * len, dir.y * len);
    static const b2Vec2 kPoint(0.0f, 0.0f);
    for (b2Body* body = PhysicsBackend::PhysicsWorld::Get().world().GetBodyList(); body;
         body = body->GetNext()) {
        auto* owner = reinterpret_cast<PhysicsBackend::ColliderBody*>(body->GetUserData().pointer);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const float contact = f->GetShape()->m_radius + r;
            b2DistanceInput din;
            din.proxyA.Set(f->GetShape(), 0);
            din.proxyB.Set(&kPoint, 1, 0.0f);
            din.transformA = body->GetTransform();
            din.transformB.Set(origin, 0.0f);
            din.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput dout;
            b2Distance(&dout, &cache, &din);
            float d = -1.0f;
            bool touching = false;
            if (dout.distance < contact - kSlop) {
                d = 0.0f;
            } else if (dout.distance <= contact + 0.5f * kSlop) {  // b2ShapeCast's own stopping tolerance
                touching = true;  // ambiguous by construction: a hit right at the start, or a slide past
                b2Vec2 n = origin - dout.pointA;
                if (b2Dot(n, t) < 0.0f) d = 0.0f;
            } else {
                b2ShapeCastInput in;
                in.proxyA.Set(f->GetShape(), 0);
                in.proxyA.m_radius = f->GetShape()->m_radius + b2_polygonRadius;
                in.proxyB.Set(&kPoint, 1, r);
                in.transformA = body->GetTransform();
                in.transformB.Set(origin, 0.0f);
                in.translationB = t;
                b2ShapeCastOutput out;
                if (b2ShapeCast(&out, &in)) d = out.lambda * len;
            }
            if (touching) best.touching = true;
            if (d >= 0.0f && (best.distance < 0.0f || d < best.distance)) {
                best.distance = d;
                best.collider = owner->collider;
            }
        }
    }
    return best;
}

class CrossCheck : public PhysicsTestBase {
  protected:
    std::mt19937 rng{20240611};
    float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // About 40 colliders of every kind scattered over a portrait level, some rotated and scaled.
    void Scatter() {
        for (int i = 0; i < 40; ++i) {
            Vector2 pos{U(-4.5f, 4.5f), U(-8.0f, 8.0f)};
            float rot = U(0.0f, 360.0f);
            Vector2 scale{U(0.5f, 1.5f), U(0.5f, 1.5f)};
            switch (i % 4) {
                case 0:
                    Make<CircleCollider2D>("c", pos, rot, scale)->radius = U(0.2f, 0.8f);
                    break;
                case 1:
                    Make<BoxCollider2D>("b", pos, rot, scale)->size = {U(0.2f, 2.0f), U(0.2f, 2.0f)};
                    break;
                case 2: {
                    auto* p = Make<PolygonCollider2D>("p", pos, rot, scale);
                    p->points.clear();
                    int n = 3 + static_cast<int>(U(0.0f, 6.0f));
                    for (int k = 0; k < n; ++k) {  // star-shaped, often concave
                        float a =
                            6.2831853f * (static_cast<float>(k) + U(0.1f, 0.9f)) / static_cast<float>(n);
                        float rad = U(0.3f, 1.0f);
                        p->points.push_back({rad * std::cos(a), rad * std::sin(a)});
                    }
                    break;
                }
                default: {
                    auto* e = Make<EdgeCollider2D>("e", pos, rot, scale);
                    e->points = {{U(-1, 1), U(-1, 1)}, {U(-1, 1), U(-1, 1)}, {U(-1, 1), U(-1, 1)}};
                    e->closed = U(0, 1) < 0.3f;
                    break;
                }
            }
        }
    }
};

}  // namespace

TEST_F(CrossCheck, CircleCastMatchesBruteForceShapeCast) {
    Scatter();
    int hits = 0, insides = 0;
    for (int i = 0; i < 3000; ++i) {
        Vector2 o{U(-5.0f, 5.0f), U(-9.0f, 9.0f)};
        float angle = U(0.0f, 6.2831853f);
        Vector2 dir{std::cos(angle), std::sin(angle)};
        float r = U(0.02f, 0.5f);
        float len = U(0.05f, 6.0f);
        RaycastHit2D hit = Physics2D::CircleCast(o, r, dir, len);
        Brute brute = BruteCast(o, r, dir, len);
        SCOPED_TRACE(testing::Message() << "cast " << i << " from (" << o.x << ", " << o.y << ") r " << r
                                        << " len " << len << " brute " << brute.distance);
        if (brute.touching && (!hit || hit.distance < 0.01f)) continue;
        ASSERT_EQ(static_cast<bool>(hit), brute.distance >= 0.0f) << "facade " << hit.distance;
        if (!hit) continue;
        ++hits;
        if (hit.fraction == 0.0f) ++insides;
        EXPECT_NEAR(hit.distance, brute.distance, kSameTol);
        EXPECT_EQ(hit.fraction == 0.0f, brute.distance == 0.0f);
        if (brute.distance > 0.0f && hit.collider != brute.collider)
            ADD_FAILURE() << "different collider at the same distance is allowed only for exact ties";
        EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-3f);
        if (hit.fraction > 0.0f) {
            if (Vector2::Dot(hit.normal, dir) > 1e-3f) {
                // The normal leads along the motion only for a graze within the stopping tolerance: the
                // circle thinned by twice the slop passes the collider over the whole path.
                std::vector<Collider2D*> touched;
                for (float s = 0.0f; s <= len; s += 0.01f) {
                    Physics2D::OverlapCircleAll(o + dir * s, r - 2.0f * kSlop, touched);
                    EXPECT_EQ(std::find(touched.begin(), touched.end(), hit.collider), touched.end()) << s;
                }
            }
            // The stop centre lies one radius off the contact point along the normal.
            EXPECT_NEAR(Vector2::Distance(hit.point + hit.normal * r, hit.centroid), 0.0f, 0.005f);
        }
    }
    EXPECT_GT(hits, 600) << "the scene must be busy enough to test something";
    EXPECT_GT(insides, 50);
}

// Independent of the cast routine: the path up to the stop is free (the overlap test, with the circle
// thinned by twice Box2D's slop, finds nothing), and at the stop the circle touches something.
TEST_F(CrossCheck, CastPathIsFreeUpToTheStop) {
    Scatter();
    int checked = 0;
    for (int i = 0; i < 1500; ++i) {
        Vector2 o{U(-5.0f, 5.0f), U(-9.0f, 9.0f)};
        float angle = U(0.0f, 6.2831853f);
        Vector2 dir{std::cos(angle), std::sin(angle)};
        float r = U(0.05f, 0.5f);
        float len = U(0.05f, 6.0f);
        RaycastHit2D hit = Physics2D::CircleCast(o, r, dir, len);
        if (hit && hit.fraction == 0.0f) continue;
        SCOPED_TRACE(testing::Message() << "cast " << i << " from (" << o.x << ", " << o.y << ") r " << r);
        const float free = hit ? hit.distance : len;
        for (float s = 0.0f; s <= free; s += 0.01f)
            ASSERT_EQ(Physics2D::OverlapCircle(o + dir * s, r - 2.0f * kSlop), nullptr) << "at " << s;
        if (hit) {
            std::vector<Collider2D*> touched;
            Physics2D::OverlapCircleAll(hit.centroid, r + 2.0f * kSlop, touched);
            EXPECT_NE(std::find(touched.begin(), touched.end(), hit.collider), touched.end());
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

TEST_F(CrossCheck, ConcavePolygonCoversExactlyItsOutline) {
    for (int shape = 0; shape < 30; ++shape) {
        Engine::Instance().Reset();
        auto* p = Make<PolygonCollider2D>("p", {0.0f, 0.0f});
        p->points.clear();
        int n = 4 + shape % 12;
        for (int k = 0; k < n; ++k) {
            float a = -6.2831853f * static_cast<float>(k) / static_cast<float>(n);  // clockwise on purpose
            float rad = (k % 2 == 0) ? U(0.8f, 1.0f) : U(0.2f, 0.6f);
            p->points.push_back({rad * std::cos(a), rad * std::sin(a)});
        }
        for (int i = 0; i < 300; ++i) {
            Vector2 q{U(-1.1f, 1.1f), U(-1.1f, 1.1f)};
            // Crossing-number test; points within 1e-3 of an edge are skipped.
            bool inside = false, nearEdge = false;
            for (size_t a = 0, b = p->points.size() - 1; a < p->points.size(); b = a++) {
                Vector2 A = p->points[a], B = p->points[b];
                Vector2 e = B - A;
                float t = std::fmax(0.0f, std::fmin(1.0f, Vector2::Dot(q - A, e) / e.SqrMagnitude()));
                if (Vector2::Distance(q, A + e * t) < 1e-3f) nearEdge = true;
                if ((A.y > q.y) != (B.y > q.y) && q.x < A.x + (q.y - A.y) / (B.y - A.y) * e.x)
                    inside = !inside;
            }
            if (nearEdge) continue;
            SCOPED_TRACE(testing::Message() << "shape " << shape << " point (" << q.x << ", " << q.y << ")");
            EXPECT_EQ(Physics2D::OverlapPoint(q) != nullptr, inside);
        }
    }
}
