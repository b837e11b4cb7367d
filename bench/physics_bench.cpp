// Circle casts through the physics facade against 50 colliders, side by side with a brute-force loop of
// b2ShapeCast over the same 50 shapes; heap allocations on the query path are counted.
// Run: taskset -c 1 build/release/bench/physics_bench --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/backend/PhysicsWorld.h"

namespace {
// Raised by both operator new replacements below. The benchmarks read it before and after their
// loop and report the difference. It is a plain integer, so the count is exact while one thread
// allocates. Direct malloc calls and the over-aligned forms of new do not pass through here.
long long allocations = 0;
}

// Counting replacements of the global allocation functions (malloc/free underneath, as the defaults).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    // malloc(0) may return null, which would be taken for exhaustion and throw, so a zero-byte
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Calls malloc itself instead of forwarding to the single-object form, so an array allocation
// counts once and not twice.
void* operator new[](std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The sized forms ignore the size, since free needs just the pointer that malloc gave.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Platform;

namespace {

constexpr int kColliders = 50;
constexpr float kRadius = 0.25f;
constexpr float kFrameMove = 0.625f;  // the hand's move in one frame
constexpr float kLongCast = 5.0f;

struct Cast {
    Vector2 origin;
    Vector2 dir;
};

// Entry k of proxies and entry k of transforms belong to the same fixture, so the two must be
// filled in step. For circles and polygons a Box2D proxy points at the shape's own vertices, so
// the colliders have to outlive the scene.
struct Scene {
    std::vector<Cast> casts;
    // The brute force's view of the same shapes: one proxy and transform per fixture.
    std::vector<b2DistanceProxy> proxies;
    std::vector<b2Transform> transforms;
};

// 50 colliders over a 9 x 16 portrait level: rotated boxes, circles, hexagons and edges.
Scene& TheScene() {
    // Built on the first call and shared afterwards, so the facade and the brute force meet the
    // same colliders and casts. The benchmarks call TheScene before they read the allocation
    // counter, which keeps the set-up out of their figures.
    static Scene scene = [] {
        Scene s;
        // The fixed seed repeats the same layout on each run of a build. Braced lists are
        // evaluated left to right, so the order of draws is fixed too; adding or moving one
        // changes all later colliders and casts.
        std::mt19937 rng(7);
        auto U = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        for (int i = 0; i < kColliders; ++i) {
            GameObject* o = GameObject::Create("collider");
            o->transform().SetLocalPosition({U(-4.5f, 4.5f), U(-8.0f, 8.0f), 0.0f});
            o->transform().SetLocalRotation(U(0.0f, 360.0f));
            // Of each five colliders two are boxes, one a circle, one a hexagon and one an edge:
            // 20, 10, 10 and 10 of the 50.
            switch (i % 5) {
                case 0:
                case 1:
                    o->AddComponent<BoxCollider2D>()->size = {U(0.3f, 1.5f), U(0.3f, 1.5f)};
                    break;
                case 2:
                    o->AddComponent<CircleCollider2D>()->radius = U(0.2f, 0.7f);
                    break;
                case 3: {
                    auto* p = o->AddComponent<PolygonCollider2D>();
                    // Drops any points the component starts with, so the outline is just the six
                    // corners added below.
                    p->points.clear();
                    float r = U(0.3f, 0.8f);
                    // Corners lie 60 degrees (1.0471976 radians) apart on a circle of radius r:
                    // with r = 0.5, k = 1 gives about (0.25, 0.433).
                    for (int k = 0; k < 6; ++k)
                        p->points.push_back({r * std::cos(1.0471976f * k), r * std::sin(1.0471976f * k)});
                    break;
                }
                default:
                    o->AddComponent<EdgeCollider2D>()->points = {{U(-1, 0), U(-1, 1)}, {U(0, 1), U(-1, 1)}};
            }
        }
        // Has to come before the walk below, which copies each body's transform once and would not
        // see a later change.
        Physics2D::SyncTransforms();
        for (b2Body* b = PhysicsBackend::PhysicsWorld::Get().world().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2DistanceProxy p;
                p.Set(f->GetShape(), 0);
                s.proxies.push_back(p);
                s.transforms.push_back(b->GetTransform());
            }
        // The count is a power of two because the loops wrap with & 4095: index 4096 returns to
        // cast 0. Change both together. The directions have unit length, so a cast's length is its
        // distance in world units.
        for (int i = 0; i < 4096; ++i) {
            float a = U(0.0f, 6.2831853f);
            s.casts.push_back({{U(-5.0f, 5.0f), U(-9.0f, 9.0f)}, {std::cos(a), std::sin(a)}});
        }
        return s;
    }();
    return scene;
}

void Facade(benchmark::State& state, float length) {
    Scene& s = TheScene();
    size_t i = 0;
    int hits = 0;
    // Read after TheScene, so building the scene is not charged to the casts.
    long long before = allocations;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & 4095];
        RaycastHit2D hit = Physics2D::CircleCast(c.origin, kRadius, c.dir, length);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_cast"] = benchmark::Counter(static_cast<double>(allocations - before) /
                                                           static_cast<double>(state.iterations()));
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BruteForce(benchmark::State& state, float length) {
    Scene& s = TheScene();
    // The proxy stores a pointer to this point, not a copy, so it must live as long as the proxy.
    // One point with a radius of kRadius is the cast circle.
    static const b2Vec2 kPoint(0.0f, 0.0f);
    size_t i = 0;
    int hits = 0;
    long long before = allocations;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & 4095];
        b2ShapeCastInput in;
        in.proxyB.Set(&kPoint, 1, kRadius);
        in.transformB.Set(b2Vec2(c.origin.x, c.origin.y), 0.0f);
        in.translationB.Set(c.dir.x * length, c.dir.y * length);
        // Lambda is the fraction of the translation at first contact, from 0 to 1, so 2 stands for
        // no hit. With hits at 0.8 and 0.3 best ends at 0.3, which on a 5-unit cast is 1.5 units
        // of travel.
        float best = 2.0f;
        for (size_t k = 0; k < s.proxies.size(); ++k) {
            in.proxyA = s.proxies[k];
            in.transformA = s.transforms[k];
            b2ShapeCastOutput out;
            // The output is compared just when the cast reports a hit; the smallest lambda is the
            // nearest contact.
            if (b2ShapeCast(&out, &in) && out.lambda < best) best = out.lambda;
        }
        hits += best <= 1.0f ? 1 : 0;
        benchmark::DoNotOptimize(best);
    }
    state.counters["allocs_per_cast"] = benchmark::Counter(static_cast<double>(allocations - before) /
                                                           static_cast<double>(state.iterations()));
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_FacadeCircleCast_FrameMove(benchmark::State& s) {
    Facade(s, kFrameMove);
}
void BM_BruteForceShapeCast_FrameMove(benchmark::State& s) {
    BruteForce(s, kFrameMove);
}
void BM_FacadeCircleCast_Long(benchmark::State& s) {
    Facade(s, kLongCast);
}
void BM_BruteForceShapeCast_Long(benchmark::State& s) {
    BruteForce(s, kLongCast);
}

void BM_FacadeCircleCastAll_FrameMove(benchmark::State& state) {
    Scene& s = TheScene();
    std::vector<RaycastHit2D> hits;
    // Reserved before the counter is read and reused by all the casts, so this buffer's first
    // allocation is not counted, while growth inside the loop would be.
    hits.reserve(64);
    size_t i = 0;
    long long before = allocations;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & 4095];
        benchmark::DoNotOptimize(Physics2D::CircleCastAll(c.origin, kRadius, c.dir, kFrameMove, hits));
    }
    state.counters["allocs_per_cast"] = benchmark::Counter(static_cast<double>(allocations - before) /
                                                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

// Uses just the origins of the shared casts: the circle stays in place, so direction and length
// play no part.
void BM_FacadeOverlapCircle(benchmark::State& state) {
    Scene& s = TheScene();
    size_t i = 0;
    long long before = allocations;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & 4095];
        benchmark::DoNotOptimize(Physics2D::OverlapCircle(c.origin, kRadius));
    }
    state.counters["allocs_per_cast"] = benchmark::Counter(static_cast<double>(allocations - before) /
                                                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Each facade cast is registered next to the brute-force loop of the same length, so the paired
// results come out side by side.
BENCHMARK(BM_FacadeCircleCast_FrameMove);
BENCHMARK(BM_BruteForceShapeCast_FrameMove);
BENCHMARK(BM_FacadeCircleCast_Long);
BENCHMARK(BM_BruteForceShapeCast_Long);
BENCHMARK(BM_FacadeCircleCastAll_FrameMove);
BENCHMARK(BM_FacadeOverlapCircle);

BENCHMARK_MAIN();
