/*
 * Answers casts and overlap tests against the colliders in the physics world. A query checks its
 * input, has the world sync, lets Box2D name the fixtures whose boxes meet the query's box, and
 * tests those exactly through FixtureQueries. Hits on fixtures are then merged into hits on
 * colliders, as one collider may own several fixtures. The two query objects are shared statics:
 * their results last until the next query of the same kind, and queries must not run on two
 * threads at once.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/backend/FixtureQueries.h"
#include "platform/physics/backend/PhysicsWorld.h"

namespace Platform {
namespace {

using PhysicsBackend::CastFixture;
using PhysicsBackend::ColliderBody;
using PhysicsBackend::FixtureHit;
using PhysicsBackend::PhysicsWorld;

// Longer casts are cut to this (an infinite distance means "as far as the level goes").
constexpr float kMaxCastDistance = 1.0e4f;
// Query positions beyond this are bad input.
constexpr float kWorldLimit = 1.0e6f;
// Directions shorter than this count as no direction (as Vector2::Normalized does).
constexpr float kMinDirection = 1e-5f;

// The values index kCallNames, so both lists must keep the same order and kCallCount must stay
// last.
enum Call {
    kCircleCast,
    kCircleCastAll,
    kRaycast,
    kOverlapCircle,
    kOverlapCircleAll,
    kOverlapPoint,
    kCallCount
};
const char* const kCallNames[kCallCount] = {"CircleCast",    "CircleCastAll",    "Raycast",
                                            "OverlapCircle", "OverlapCircleAll", "OverlapPoint"};

// One line per kind of call, so a caller stuck on bad input does not flood the log.
void BadInput(Call call, const char* why) {
    static bool logged[kCallCount] = {};
    if (logged[call]) return;
    logged[call] = true;
    Log::Warn(std::string("Physics2D::") + kCallNames[call] + ": " + why +
              "; reporting no hit (further bad input to this call is not logged)");
}

bool Usable(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kWorldLimit &&
           std::fabs(v.y) < kWorldLimit;
}

ColliderBody* Owner(b2Fixture* f) {
    // Relies on every fixture carrying its ColliderBody pointer in the user data.
    return reinterpret_cast<ColliderBody*>(f->GetUserData().pointer);
}

bool InMask(const ColliderBody& b, int mask) {
    // The mask is made unsigned before the shift, so -1 has all 32 bits set. For mask 544 and
    // layer 9, (544 >> 9) & 1 is 1 and the collider counts.
    return ((static_cast<std::uint32_t>(mask) >> b.collider->gameObject().layer()) & 1u) != 0;
}

b2AABB Around(b2Vec2 a, b2Vec2 b, float grow) {
    b2AABB box;
    // Min and max are taken per axis because a move may go either way: from (2, 0) to (-1, 3) with
    // grow 0.5 the box spans (-1.5, -0.5) to (2.5, 3.5).
    box.lowerBound.Set(std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow);
    box.upperBound.Set(std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow);
    return box;
}

struct CastHit {
    ColliderBody* owner = nullptr;
    b2Fixture* fixture = nullptr;
    FixtureHit hit;
};

// Orders by fraction, then by serial. Colliders that overlap the start all have fraction 0, and
// without the serial the winner would depend on the order in which Box2D reports fixtures.
bool Before(const CastHit& a, const CastHit& b) {
    return a.hit.fraction < b.hit.fraction ||
           (a.hit.fraction == b.hit.fraction && a.owner->serial < b.owner->serial);
}

// Broad-phase candidates of a swept circle; exact test per fixture; nearest hit or one hit per collider.
class CastQuery final : public b2QueryCallback {
  public:
    b2Vec2 origin;
    float radius = 0.0f;
    b2Vec2 translation;
    int mask = 0;
    bool all = false;
    bool found = false;
    CastHit best;
    std::vector<CastHit> hits;

    CastQuery() { hits.reserve(64); }

    void Run(b2Vec2 o, float r, b2Vec2 t, int m, bool wantAll) {
        origin = o;
        radius = r;
        translation = t;
        mask = m;
        all = wantAll;
        found = false;
        hits.clear();
        // CastFixture still counts a start within kCastTolerance of contact as touching, so the
        // search box must reach that far too.
        const float grow = r + PhysicsBackend::kCastTolerance;
        PhysicsWorld::Get().world().QueryAABB(this, Around(o, o + t, grow));
        // Only hits that were kept are refined, which saves a distance query per discarded
        // candidate. Refining changes point and normal but not the fraction, so the choice of
        // `best` and the sort below stay valid.
        if (found) PhysicsBackend::RefineHit(*best.fixture, o, t, best.hit);
        for (CastHit& h : hits) PhysicsBackend::RefineHit(*h.fixture, o, t, h.hit);
        if (all) {  // insertion sort: stable, allocation-free, few hits
            for (size_t i = 1; i < hits.size(); ++i)
                for (size_t j = i; j > 0 && Before(hits[j], hits[j - 1]); --j)
                    std::swap(hits[j], hits[j - 1]);
        }
    }

    bool ReportFixture(b2Fixture* f) override {
        ColliderBody* owner = Owner(f);
        // Returning true asks Box2D for the next fixture; false would end the whole query early.
        if (!InMask(*owner, mask)) return true;
        // A nearest-hit cast looks no farther than its best hit so far: with a best of 0.3, a box
        // first entered at 0.4 is skipped, while one entered at exactly 0.3 still gets the exact
        // test, so the serial can settle a tie. Collecting all hits needs the full length.
        const float maxT = (!all && found) ? best.hit.fraction : 1.0f;
        // Only child 0 is looked at, here and in CastFixture, so each fixture must hold a shape
        // with a single child, such as a circle, polygon or edge.
        if (!PhysicsBackend::SegmentTouchesBox(origin, translation, maxT, f->GetAABB(0),
                                               radius + PhysicsBackend::kCastTolerance))
            return true;
        CastHit h{owner, f, {}};
        if (!CastFixture(*f, origin, radius, translation, h.hit)) return true;
        if (!all) {
            if (!found || Before(h, best)) best = h;
            found = true;
            return true;
        }
        // Keeps one entry per collider, its nearest: pieces hit at 0.6 and 0.4 leave a single hit
        // at 0.4.
        for (CastHit& e : hits)
            if (e.owner == owner) {
                if (h.hit.fraction < e.hit.fraction) e = h;
                return true;
            }
        hits.push_back(h);
        return true;
    }
};

// Colliders overlapping a circle (radius 0: a point), in the order they entered the world.
class OverlapQuery final : public b2QueryCallback {
  public:
    b2Vec2 center;
    float radius = 0.0f;
    int mask = 0;
    std::vector<ColliderBody*> found;

    OverlapQuery() { found.reserve(64); }

    void Run(b2Vec2 c, float r, int m) {
        center = c;
        radius = r;
        mask = m;
        found.clear();
        PhysicsWorld::Get().world().QueryAABB(this, Around(c, c, r));
        // Box2D reports fixtures in tree order; sorting by serial makes found.front() the collider
        // that entered the world first, which the single-result overlaps return.
        for (size_t i = 1; i < found.size(); ++i)
            for (size_t j = i; j > 0 && found[j]->serial < found[j - 1]->serial; --j)
                std::swap(found[j], found[j - 1]);
    }

    bool ReportFixture(b2Fixture* f) override {
        ColliderBody* owner = Owner(f);
        if (!InMask(*owner, mask)) return true;
        // A collider already found through another fixture skips the exact test and is not listed
        // twice.
        for (ColliderBody* b : found)
            if (b == owner) return true;
        if (PhysicsBackend::OverlapFixture(*f, center, radius)) found.push_back(owner);
        return true;
    }
};

CastQuery& Casts() {
    static CastQuery q;
    return q;
}

OverlapQuery& Overlaps() {
    static OverlapQuery q;
    return q;
}

RaycastHit2D ToHit(const CastHit& h, Vector2 origin, Vector2 dir, float length) {
    RaycastHit2D out;
    out.collider = h.owner->collider;
    out.point = {h.hit.point.x, h.hit.point.y};
    out.normal = {h.hit.normal.x, h.hit.normal.y};
    out.fraction = h.hit.fraction;
    // A fraction of 0.25 on a length of 8 gives distance 2 and a centroid 2 units along `dir`. For
    // a cast of length 0 the centroid is the origin.
    out.distance = h.hit.fraction * length;
    out.centroid = origin + dir * out.distance;
    return out;
}

// Checks and normalises a cast; false (after one log line) for bad input. A missing direction or a
// distance of 0 or less leaves `length` 0: the cast is then an overlap test at the origin.
bool PrepareCast(Call call, Vector2 origin, float radius, Vector2 direction, float distance, Vector2& dir,
                 float& length) {
    if (!Usable(origin) || !std::isfinite(direction.x) || !std::isfinite(direction.y)) {
        BadInput(call, "origin or direction is not a finite point");
        return false;
    }
    // Radius 0 is accepted only under kRaycast, which is how Raycast shares this path; a circle
    // cast with radius 0 is refused.
    if (!std::isfinite(radius) || radius < 0.0f || (radius == 0.0f && call != kRaycast)) {
        BadInput(call, "radius must be a number above 0");
        return false;
    }
    // Infinity passes this test on purpose and is cut to kMaxCastDistance below.
    if (std::isnan(distance)) {
        BadInput(call, "distance is not a number");
        return false;
    }
    const float m = direction.Magnitude();
    if (!(m > kMinDirection) || !(distance > 0.0f)) {
        dir = {};
        length = 0.0f;
        return true;
    }
    // Direction {3, 4} has m = 5 and becomes {0.6, 0.8}, so `distance` is in world units however
    // long the given direction was.
    dir = direction / m;
    length = std::min(distance, kMaxCastDistance);
    return true;
}

RaycastHit2D FirstHit(Call call, Vector2 origin, float radius, Vector2 direction, float distance, int mask) {
    Vector2 dir;
    float length = 0.0f;
    if (!PrepareCast(call, origin, radius, direction, distance, dir, length)) return {};
    // Must come before Run, or the cast would meet colliders at outdated positions.
    PhysicsWorld::Get().SyncForQuery();
    CastQuery& q = Casts();
    Vector2 t = dir * length;
    q.Run(b2Vec2(origin.x, origin.y), radius, b2Vec2(t.x, t.y), mask, false);
    // The hit is copied out by value, since the next cast overwrites `q`.
    return q.found ? ToHit(q.best, origin, dir, length) : RaycastHit2D{};
}

}  // namespace

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int layerMask) {
    return FirstHit(kCircleCast, origin, radius, direction, distance, layerMask);
}

int Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             std::vector<RaycastHit2D>& hits, int layerMask) {
    // Cleared before the input check, so a refused call leaves an empty list and not the hits of
    // an earlier one.
    hits.clear();
    Vector2 dir;
    float length = 0.0f;
    if (!PrepareCast(kCircleCastAll, origin, radius, direction, distance, dir, length)) return 0;
    PhysicsWorld::Get().SyncForQuery();
    CastQuery& q = Casts();
    Vector2 t = dir * length;
    q.Run(b2Vec2(origin.x, origin.y), radius, b2Vec2(t.x, t.y), layerMask, true);
    for (const CastHit& h : q.hits) hits.push_back(ToHit(h, origin, dir, length));
    return static_cast<int>(hits.size());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return FirstHit(kRaycast, origin, 0.0f, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    // Unlike the circle casts, overlaps accept radius 0 and then test a single point.
    if (!Usable(point) || !std::isfinite(radius) || radius < 0.0f) {
        BadInput(kOverlapCircle, "point must be finite and radius a number of at least 0");
        return nullptr;
    }
    PhysicsWorld::Get().SyncForQuery();
    OverlapQuery& q = Overlaps();
    q.Run(b2Vec2(point.x, point.y), radius, layerMask);
    return q.found.empty() ? nullptr : q.found.front()->collider;
}

int Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    if (!Usable(point) || !std::isfinite(radius) || radius < 0.0f) {
        BadInput(kOverlapCircleAll, "point must be finite and radius a number of at least 0");
        return 0;
    }
    PhysicsWorld::Get().SyncForQuery();
    OverlapQuery& q = Overlaps();
    q.Run(b2Vec2(point.x, point.y), radius, layerMask);
    // `found` holds each collider once and in serial order, so `out` needs no further work.
    for (ColliderBody* b : q.found) out.push_back(b->collider);
    return static_cast<int>(out.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    if (!Usable(point)) {
        BadInput(kOverlapPoint, "point is not finite");
        return nullptr;
    }
    PhysicsWorld::Get().SyncForQuery();
    OverlapQuery& q = Overlaps();
    // At radius 0 a polygon without rounding is tested for containing the point, and an edge shape
    // without a radius is never reported.
    q.Run(b2Vec2(point.x, point.y), 0.0f, layerMask);
    return q.found.empty() ? nullptr : q.found.front()->collider;
}

void Physics2D::SyncTransforms() {
    PhysicsWorld::Get().SyncAll();
}

}  // namespace Platform
