// One frame of the rope's per-frame work (hand cast, sweep of the moving part with its thinning passes, every
// segment's enemy rays and block overlap, the hand's enemy and reward overlaps, layer masks) on a rope of 60
// segments with a 10-unit last segment among 50 barriers, beside the same queries made directly on Box2D.
// Also counts the heap allocations of one frame, and times the unneeded-bend pass on long paths.
#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "level/GameplayController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "rope/RopeCast.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"
#include "rope/RopeItemCreater.h"

// Counts heap allocations while `g_counting` is set.
static std::atomic<bool> g_counting{false};
// Relaxed order is enough, as the flag and the count guard no other data.
static std::atomic<long> g_allocations{0};
// Replaces new for the whole program. The default new[] forwards here, so arrays count too, while
// direct calls to malloc do not.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // new must give a non-null pointer even for zero bytes, but malloc(0) may return null, which
    // would be taken here for a lack of memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}  // NOLINT: pairs with the new above

namespace {

using namespace DrawRope;
using Platform::Vector2;

constexpr float kRopeSize = 0.5f;
constexpr float kNutRadius = 0.5f;
constexpr float kColRadius = 0.5f;
constexpr float kOutlineMin =
    0.12f;  // VariableController.RopeSize default: shortest outline that tests blocks
const Vector2 kAnchor{-4.6f, -8.0f};
const Vector2 kLastBend{0.0f, -2.0f};
const Vector2 kHand{0.0f, 8.0f};
// At 60 frames a second that is 20 / 60 = 0.33 to the right.
const Vector2 kHandTarget{0.33f, 8.0f};  // one frame at 20 units/s

struct BoxSpec {
    Vector2 centre, size;
    const char* layer;
};

// The first 58 bends zigzag between x = -0.8 (odd j) and x = -4.6 (even j), each 0.1 higher than
// the one before, so those segments are about 3.8 long. Bend 58 lies at (-4.6, -2.2), just below
// kLastBend.
std::vector<Vector2> RopeJoints() {
    std::vector<Vector2> joints{kAnchor};
    for (int j = 1; j <= 58; ++j) joints.push_back({(j % 2) ? -0.8f : -4.6f, -8.0f + 0.1f * j});
    joints.push_back(kLastBend);
    joints.push_back(kHand);
    return joints;  // 61 joints: 60 segments
}

double SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 d = b - a;
    // Projects p onto the line as a fraction of a to b. The floor of 1e-12 avoids dividing by zero
    // when a equals b; t is then 0 and the result is the distance to a. For p (3, 4), a (0, 0), b
    // (0, 10): t = 40 / 100 = 0.4, q = (0, 4), distance 3.
    double t = Vector2::Dot(p - a, d) / std::max(1e-12f, Vector2::Dot(d, d));
    t = std::clamp(t, 0.0, 1.0);
    Vector2 q = a + d * static_cast<float>(t);
    return Vector2::Distance(p, q);
}

// 50 walls, 5 enemies, 5 blocks and a reward, none within 0.9 of the rope or the hand's move.
std::vector<BoxSpec> MakeBoxes() {
    // The fixed seed makes every call return the same boxes. The rig and the bare world each call
    // this function, and their times compare only if both hold the same scene.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> x(-5, 5), y(-8, 9), s(0.2f, 1.2f);
    std::vector<Vector2> joints = RopeJoints();
    // Adds the hand's move as one more stretch to keep clear.
    joints.push_back(kHandTarget);
    std::vector<BoxSpec> boxes;
    auto place = [&](const char* layer, int count) {
        // A rejected box is drawn again without counting, so the loop ends only once enough boxes
        // are clear. A much larger clearance could leave no room and never finish.
        for (int placed = 0; placed < count;) {
            // Braced lists are evaluated left to right, so the draws come in a fixed order: x, y,
            // width, height.
            BoxSpec b{{x(rng), y(rng)}, {s(rng), s(rng)}, layer};
            // Half the diagonal of a box is at most 0.71 of its longer side, so 0.75 covers the
            // corners. A 1.2 by 1.2 box has corners 0.85 from its centre and gets a reach of 0.9 +
            // 0.9 = 1.8.
            float reach = std::max(b.size.x, b.size.y) * 0.75f + 0.9f;
            bool clear = true;
            for (size_t i = 0; i + 1 < joints.size() && clear; ++i)
                clear = SegmentDistance(b.centre, joints[i], joints[i + 1]) > reach;
            if (!clear) continue;
            boxes.push_back(b);
            ++placed;
        }
    };
    place("Wall", 50);
    place("Enemy", 5);
    place("Block", 5);
    place("Reward", 1);
    return boxes;
}

// The rope rig, built once on our engine.
struct Rig {
    RopeControl* control = nullptr;
    Rope* rope = nullptr;
    MouseInput* hand = nullptr;
    Platform::SpriteRenderer* nut = nullptr;

    Rig() {
        Platform::Engine::Instance().Reset();
        // Must come before any NameToLayer or GetMask call, here and in the bare world, since both
        // look layers up by these names.
        Platform::LayerMask::SetLayerNames({"Default", "Wall", "Enemy", "Block", "Reward", "Hand"});
        for (const BoxSpec& b : MakeBoxes()) {
            Platform::GameObject* o = Platform::GameObject::Create("box");
            o->transform().SetPosition({b.centre.x, b.centre.y, 0});
            o->SetLayer(Platform::LayerMask::NameToLayer(b.layer));
            o->AddComponent<Platform::BoxCollider2D>()->size = b.size;
        }
        auto* gc = Platform::GameObject::Create("GameplayController")
                       ->AddComponent<Assets::Larkspan::Script::GameplayController>();
        gc->gameState = Assets::Larkspan::Script::GameState::play;
        Platform::GameObject* root = Platform::GameObject::Create("RopeRig");
        control = root->AddComponent<RopeControl>();
        control->ropeSize = kRopeSize;
        control->nutRadius = kNutRadius;
        control->barrierLayers = {"Wall"};
        rope = root->AddComponent<Rope>();
        auto* factory = root->AddComponent<RopeItemCreater>();
        nut = Platform::GameObject::Create("Nut")->AddComponent<Platform::SpriteRenderer>();
        hand = Platform::GameObject::Create("Hand")->AddComponent<MouseInput>();
        control->rope = rope;
        control->mouseInput = hand;
        rope->ropeControl = control;
        rope->ropeItemCreater = factory;
        rope->mouseInput = hand;
        rope->renderNut = nut;
        hand->ropeControl = control;
        hand->rope = rope;
        control->ToDefault();
        control->Startup(kAnchor, kHand, kHand, nullptr, -1);
        RopeCast::Path path;
        for (Vector2 p : RopeJoints()) path.emplace_back(p);
        // Startup gets only the anchor and the hand; this path of 61 joints then lays the rope
        // through all its bends.
        rope->MoveLastItem(path, kRopeSize / 2);
        // Done once here, so that the box positions set above reach the physics world before the
        // first frame queries it.
        Platform::Physics2D::SyncTransforms();
    }

    // Back to the rope before the frame: the last segment from the last bend to the hand.
    void Restore() {
        RopeItem* last = rope->Item(rope->Count() - 1);
        // rope->distance is a running total, so the old length comes off before SetData and the
        // new one goes on after it. After a full move the last segment is about 10.005 long and
        // goes back to 10; without this the total would drift with each iteration. Only the last
        // segment is reset, which relies on a frame adding or removing no bend.
        rope->distance -= last->Distance();
        last->SetData(kLastBend, kHand);
        rope->distance += last->Distance();
        // Frame starts its cast from the hand's own position, so the hand must go back along with
        // the rope.
        hand->transform().SetPosition({kHand.x, kHand.y, 0});
        nut->transform().SetPosition({kHand.x, kHand.y, 0});
    }

    // One frame of play, in the hand's order: move, rope follows, segment tests, hand tests.
    void Frame() {
        Vector2 p0 = hand->Position();
        Vector2 p1 = hand->CircleCast(p0, kHandTarget, control->NutRadius(), control->BarrierMask());
        hand->transform().SetPosition({p1.x, p1.y, 0});
        // A hand that did not move leaves the rope alone, which would skip the sweep, the dearest
        // part to lose from the timing.
        if (!RopeCastResult::Coincide(p1, p0)) rope->Update_EndPoint(p1);
        for (int i = 0; i < rope->Count(); ++i) {
            RopeItem* item = rope->Item(i);
            item->CheckLose();
            if (item->renderBonder->size.x > kOutlineMin) item->CheckBlock();
        }
        Vector2 nutAt = rope->Nut_GetPosition();
        // DoNotOptimize keeps the compiler from dropping a query whose result nobody reads.
        benchmark::DoNotOptimize(
            Platform::Physics2D::OverlapCircle(nutAt, kColRadius, RopeControl::LayerBit("Enemy")));
        benchmark::DoNotOptimize(
            Platform::Physics2D::OverlapCircle(nutAt, kColRadius, RopeControl::LayerBit("Reward")));
    }
};

// Built on first use and then shared, so each user must call Restore before Frame to start from
// the same rope.
Rig& TheRig() {
    static Rig rig;
    return rig;
}

// The same queries as one rope frame, written down once and replayed on a bare Box2D world.
struct Queries {
    struct Cast {
        b2Vec2 from, to;
    };
    std::vector<Cast> sweepCasts;  // the sweep of the last segment
    std::vector<Cast> rays;        // two enemy rays per segment
    std::vector<b2Vec2> blocks;    // block overlap at each segment's start
    float r = kRopeSize / 2;
};

Queries RecordQueries() {
    Queries q;
    std::vector<Vector2> joints = RopeJoints();
    // The sweep walks the old and the new last segment in steps of r, as RopeCast::LineCast does.
    Vector2 oS = kLastBend, oE = kHand, nS = kLastBend, nE = kHandTarget;
    // v and w are the distances walked along the old and the new segment. With r = 0.25 the old
    // one takes 40 steps to reach 10, and the new one, about 10.005 long, takes one more.
    float lNew = (nE - nS).Magnitude(), lOld = (oE - oS).Magnitude(), v = 0, w = 0;
    for (;;) {
        Vector2 a = RopeCast::PointTowards(oS, oE, v), b = RopeCast::PointTowards(nS, nE, w);
        // Equal points need no cast. In the first pass both are the shared bend, so the 42 passes
        // give at most 41 casts.
        if (!RopeCastResult::Coincide(a, b)) q.sweepCasts.push_back({{a.x, a.y}, {b.x, b.y}});
        // Comparing floats for equality works because std::min sets v and w to exactly these
        // lengths at the end. The shorter segment waits at its end until the longer one is done.
        if (v == lOld && w == lNew) break;
        v = std::min(v + q.r, lOld);
        w = std::min(w + q.r, lNew);
    }
    // From here on the rope is the moved one, as Frame tests its segments after the end point has
    // followed the hand.
    joints.back() = kHandTarget;
    for (size_t i = 0; i + 1 < joints.size(); ++i) {
        Vector2 s = joints[i], e = joints[i + 1], mid = (s + e) / 2.0f, d = (e - s).Normalized();
        float half = Vector2::Distance(s, e) / 2.0f;
        // Two rays run from the middle to the two ends and together cover the segment. For the
        // last one, (0, -2) to (0.33, 8), the middle is (0.165, 3) and each ray is about 5 long.
        q.rays.push_back({{mid.x, mid.y}, {mid.x + d.x * half, mid.y + d.y * half}});
        q.rays.push_back({{mid.x, mid.y}, {mid.x - d.x * half, mid.y - d.y * half}});
        q.blocks.push_back({s.x, s.y});
    }
    return q;
}

// A bare Box2D world with the same boxes: fixtures filtered by their layer bit.
struct BareWorld {
    // The world is never stepped: bodies are static by default, and a fixture can be queried as
    // soon as it is created.
    b2World world{b2Vec2(0, 0)};
    explicit BareWorld(const std::vector<BoxSpec>& boxes) {
        for (const BoxSpec& b : boxes) {
            b2BodyDef def;
            def.position.Set(b.centre.x, b.centre.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            // SetAsBox takes half sizes. CreateFixture clones the shape, so the local one may go
            // out of scope.
            shape.SetAsBox(b.size.x / 2, b.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            // Category bits are 16 wide, so a layer number above 15 would be cut to 0 and match no
            // mask.
            fd.filter.categoryBits = static_cast<uint16_t>(1u << Platform::LayerMask::NameToLayer(b.layer));
            body->CreateFixture(&fd);
        }
    }
    // Box2D's world queries report fixtures of every category, so each callback has to filter for
    // itself.
    static bool InMask(b2Fixture* f, int mask) { return (f->GetFilterData().categoryBits & mask) != 0; }

    struct CastCB : b2QueryCallback {
        b2ShapeCastInput in{};
        b2CircleShape circle;
        int mask = 0;
        bool all = false;
        float best = 1.0f;
        int hits = 0;
        bool ReportFixture(b2Fixture* f) override {
            if (!InMask(f, mask)) return true;
            // Only side B changes from fixture to fixture; the circle and the motion are set once
            // by CircleCast. Box2D's tree holds enlarged bounds, so a reported fixture is just a
            // candidate for this exact test.
            in.proxyB.Set(f->GetShape(), 0);
            in.transformB = f->GetBody()->GetTransform();
            b2ShapeCastOutput out;
            if (b2ShapeCast(&out, &in)) {
                ++hits;
                // Fixtures come in tree order, not by distance, so the smallest fraction has to be
                // kept and the query must run to its end.
                if (out.lambda < best) best = out.lambda;
            }
            return true;
        }
    };
    // Returns the fraction of the way from `from` to `to` at the first hit, or 1 when nothing is
    // hit.
    float CircleCast(b2Vec2 from, b2Vec2 to, float r, int mask, bool all = false) {
        CastCB cb;
        cb.circle.m_radius = r;
        // Set copies the radius but keeps a pointer into the circle, so the radius must be set
        // first and the circle must live in cb for the whole query.
        cb.in.proxyA.Set(&cb.circle, 0);
        cb.in.transformA.Set(from, 0);
        cb.in.translationB.SetZero();
        cb.in.translationB = from - to;  // B moves towards A: the same relative motion
        cb.mask = mask;
        cb.all = all;
        b2AABB box;
        // Bounds of the whole swept circle. The hand's cast from (0, 8) to (0.33, 8) with radius
        // 0.5 gives x from -0.5 to 0.83 and y from 7.5 to 8.5.
        box.lowerBound.Set(std::min(from.x, to.x) - r, std::min(from.y, to.y) - r);
        box.upperBound.Set(std::max(from.x, to.x) + r, std::max(from.y, to.y) + r);
        world.QueryAABB(&cb, box);
        return cb.best;
    }
    struct RayCB : b2RayCastCallback {
        int mask = 0;
        float best = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            // -1 tells Box2D to pass over this fixture and go on with the ray unchanged.
            if (!InMask(f, mask)) return -1.0f;
            // Returning the fraction shortens the ray to this hit, so a later report can only be
            // nearer and needs no comparison.
            best = fraction;
            return fraction;
        }
    };
    float Ray(b2Vec2 from, b2Vec2 to, int mask) {
        RayCB cb;
        cb.mask = mask;
        world.RayCast(&cb, from, to);
        return cb.best;
    }
    struct OverlapCB : b2QueryCallback {
        b2CircleShape circle;
        // Has no value until Overlap sets it: the default constructor of b2Transform leaves it
        // unset.
        b2Transform at;
        int mask = 0;
        bool found = false;
        bool ReportFixture(b2Fixture* f) override {
            if (!InMask(f, mask)) return true;
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) {
                found = true;
                // One hit answers the question, so false ends the query early.
                return false;
            }
            return true;
        }
    };
    bool Overlap(b2Vec2 c, float r, int mask) {
        OverlapCB cb;
        cb.circle.m_radius = r;
        cb.at.Set(c, 0);
        cb.mask = mask;
        b2AABB box;
        box.lowerBound.Set(c.x - r, c.y - r);
        box.upperBound.Set(c.x + r, c.y + r);
        world.QueryAABB(&cb, box);
        return cb.found;
    }
};

void BM_RopeFrame(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        // The reset stays out of the measured time. Without it, the second frame would find the
        // hand already on its target and skip the rope's move.
        state.PauseTiming();
        rig.Restore();
        state.ResumeTiming();
        rig.Frame();
    }
    state.counters["segments"] = rig.rope->Count();
}

void BM_BareBox2DSameQueries(benchmark::State& state) {
    // Static, because the library calls this function several times while it settles on an
    // iteration count and for each repetition.
    static BareWorld bare(MakeBoxes());
    static Queries q = RecordQueries();
    const int wall = Platform::LayerMask::GetMask({"Wall"}), enemy = Platform::LayerMask::GetMask({"Enemy"});
    const int block = Platform::LayerMask::GetMask({"Block"}),
              reward = Platform::LayerMask::GetMask({"Reward"});
    for (auto _ : state) {
        float sum =
            bare.CircleCast({kHand.x, kHand.y}, {kHandTarget.x, kHandTarget.y}, kNutRadius, wall, true);
        for (const auto& c : q.sweepCasts) sum += bare.CircleCast(c.from, c.to, q.r, wall);
        for (const auto& c : q.rays) sum += bare.Ray(c.from, c.to, enemy);
        for (const auto& b : q.blocks) sum += bare.Overlap(b, kRopeSize, block) ? 1.0f : 0.0f;
        // The hand is tested where it ends up, as Frame tests the nut after the move.
        sum += bare.Overlap({kHandTarget.x, kHandTarget.y}, kColRadius, enemy) ? 1.0f : 0.0f;
        sum += bare.Overlap({kHandTarget.x, kHandTarget.y}, kColRadius, reward) ? 1.0f : 0.0f;
        benchmark::DoNotOptimize(sum);
    }
    // The one added is the hand's cast, and the two added below are the hand's overlaps: 120 rays
    // and 60 + 2 = 62 overlaps in all.
    state.counters["casts"] = static_cast<double>(q.sweepCasts.size() + 1);
    state.counters["rays"] = static_cast<double>(q.rays.size());
    state.counters["overlaps"] = static_cast<double>(q.blocks.size() + 2);
}

// The unneeded-bend pass on a path of n points whose bends all stay (the costliest case: every C is tested
// against every chord): points on an arc of 3 radians whose casts were all heading for its centre.
RopeCast::Path ArcPath(int n) {
    RopeCast::Path path;
    for (int i = 0; i < n; ++i) {
        // Divides by n - 1 so that the last point falls on 3 radians; n must be at least 2. As 3
        // is less than pi, each chord passes between the centre and the bends it spans, which puts
        // a bend and its target on opposite sides.
        float a = 3.0f * static_cast<float>(i) / static_cast<float>(n - 1);
        Vector2 p{10 * std::cos(a), 10 * std::sin(a)};
        if (i == 0 || i == n - 1)
            path.emplace_back(p);
        else
            path.emplace_back(p, Vector2{0, 0});
    }
    return path;
}

void BM_CollapseRope(benchmark::State& state) {
    const RopeCast::Path input = ArcPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The pass edits the path in place, so each iteration needs a fresh copy. The copy is
        // timed here and in the plain version alike.
        RopeCast::Path path = input;
        RopeCast::CollapseRope(path);
        benchmark::DoNotOptimize(path.data());
    }
    RopeCast::Path path = input;
    RopeCast::CollapseRope(path);
    // A count below the argument would mean that bends were dropped and the case was not the
    // costliest one.
    state.counters["kept"] = static_cast<double>(path.size());
}

// The pass as first written (CheckIntersecting with rounded side values for every C), for reference.
void PlainCollapseRope(RopeCast::Path& points) {
    // Also keeps size() - 2 below from wrapping round.
    if (points.size() < 3) return;
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        Vector2 a = points[i].point;
        // From the first point, the chord to the very last point is not tried, so a path of three
        // points is left as it is. With five points, j runs to 3 for i = 0 and to 4 afterwards.
        size_t last = i == 0 ? points.size() - 2 : points.size() - 1;
        for (size_t j = i + 2; j <= last; ++j) {
            Vector2 b = points[j].point;
            // With no bend dropped this tests nearly every triple of points: about 10,600 for 41
            // points and 1.3 million for 200.
            for (size_t k = i + 1; k < j;) {
                // The line through a and b as kk * x + dx * y + c0, which is zero on the line and
                // has opposite signs on its two sides. For a (0, 0) and b (10, 0), the point (5,
                // 1) gives 10 and (5, -1) gives -10.
                float kk = a.y - b.y, dx = b.x - a.x, c0 = -(a.y * dx) - a.x * kk;
                Vector2 c = points[k].point, d = points[k].taget;
                float sC = RopeCastResult::Round(kk * c.x + dx * c.y + c0);
                float sD = RopeCastResult::Round(kk * d.x + dx * d.y + c0);
                // A bend stays when it and its target lie on opposite sides of the chord, or when
                // either rounds to being on it.
                if (sC == 0 || sD == 0 || sC * sD < 0) {
                    ++k;
                } else {
                    points.erase(points.begin() + static_cast<long>(k));
                    // The erase moves b and the end of the path down by one, so both indexes
                    // follow. k stays, as the next bend has moved into its place.
                    --j;
                    --last;
                }
            }
        }
    }
}

void BM_CollapseRopePlain(benchmark::State& state) {
    const RopeCast::Path input = ArcPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RopeCast::Path path = input;
        PlainCollapseRope(path);
        benchmark::DoNotOptimize(path.data());
    }
}

void CountAllocations() {
    Rig& rig = TheRig();
    rig.Restore();
    // The first frame may still grow buffers; the counted one shows the steady state.
    rig.Frame();  // warm: pools and query buffers at size
    rig.Restore();
    g_allocations = 0;
    g_counting = true;
    rig.Frame();
    g_counting = false;
    std::printf("heap allocations in one rope frame: %ld (segments %d)\n", g_allocations.load(),
                rig.rope->Count());
    rig.Restore();
}

}  // namespace

BENCHMARK(BM_RopeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareBox2DSameQueries)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CollapseRopePlain)
    ->Arg(41)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CollapseRope)
    ->Arg(41)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Runs before the benchmarks and builds the rig, which sets the layer names. The bare world
    // needs them even when a filter leaves out the rope's own benchmark.
    CountAllocations();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
