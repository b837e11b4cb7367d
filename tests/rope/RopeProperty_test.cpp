// Property: thousands of random drags among random boxes. After every frame the rope is connected from the
// anchor to the hand, its running length is the sum of its segments, no segment runs through a barrier, and
// the frame's rope is the one the sweeps as first written give, unless that one runs through a barrier.
//
// The hand is moved the way a careful player's hand moves: at most 0.33 units a frame (20 units/s at 60 fps),
// never closer to a barrier than 0.45 (the hand's radius 0.5 less Box2D's contact tolerance), so the rope's
// free end is always reachable. Box geometry is exact; bends come from Box2D casts, so a segment may graze a
// box by up to kGraze (Box2D stops within 0.0025 of a surface, up to 0.02 at grazing angles).
// ROPE_PROPERTY_WORLDS sets the number of worlds (80, about 60,000 frames; 670 give about 500,000).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "Barriers.h"
#include "Geometry.h"
#include "RopeRig.h"
#include "WrittenSweep.h"
#include "platform/core/Engine.h"

using namespace DrawRope;
using Platform::Vector2;
using RopeTest::Box;
using RopeTest::RopeRig;

namespace {

constexpr float kHandClearance = 0.45f;
constexpr float kStep = 0.33f;
constexpr double kGraze = 0.02;

struct World {
    RopeTest::Barriers barriers;
    Vector2 anchor{0.0f, -7.0f};
    Vector2 hand;
};

bool HandFits(const World& w, Vector2 p) {
    for (const Box& b : w.barriers.boxes)
        if (RopeTest::DistanceToBox(p, b) < 0.5) return false;
    return std::abs(p.x) < 5.0f && std::abs(p.y) < 8.0f;
}

bool SegmentClear(const World& w, Vector2 a, Vector2 b, double clearance) {
    for (const Box& box : w.barriers.boxes) {
        Box grown{{box.min.x - static_cast<float>(clearance), box.min.y - static_cast<float>(clearance)},
                  {box.max.x + static_cast<float>(clearance), box.max.y + static_cast<float>(clearance)}};
        if (RopeTest::LengthInside(a, b, grown, 0.0) > 0.0) return false;
    }
    return true;
}

World MakeWorld(std::mt19937& rng) {
    World w;
    std::uniform_real_distribution<float> x(-5, 5), y(-6, 8), size(0.1f, 3.0f);
    std::uniform_int_distribution<int> count(6, 14);
    int n = count(rng);
    while (static_cast<int>(w.barriers.boxes.size()) < n) {
        Vector2 c{x(rng), y(rng)}, s{size(rng), size(rng)};
        if (RopeTest::DistanceToBox(w.anchor, Box::Around(c, s)) < 1.0) continue;
        w.barriers.Add(c, s);
    }
    do {
        w.hand = {x(rng), y(rng)};
    } while (!HandFits(w, w.hand) || !SegmentClear(w, w.anchor, w.hand, 0.3));
    return w;
}

// How deep segment a-b reaches into the box: the largest inset at which it still crosses the shrunk box.
double PenetrationDepth(Vector2 a, Vector2 b, const Box& box) {
    if (RopeTest::LengthInside(a, b, box, 0.0) <= 0.0) return 0.0;
    double lo = 0.0, hi = std::min(box.max.x - box.min.x, box.max.y - box.min.y) / 2.0;
    for (int it = 0; it < 30; ++it) {
        double mid = (lo + hi) / 2.0;
        (RopeTest::LengthInside(a, b, box, mid) > 0.0 ? lo : hi) = mid;
    }
    return lo;
}

// Deepest reach of the chain's segments into any box.
double DeepestReach(const World& w, const std::vector<Vector2>& joints) {
    double deepest = 0.0;
    for (size_t i = 0; i + 1 < joints.size(); ++i)
        for (const Box& b : w.barriers.boxes)
            deepest = std::max(deepest, PenetrationDepth(joints[i], joints[i + 1], b));
    return deepest;
}

int WorldsToRun() {
    const char* v = std::getenv("ROPE_PROPERTY_WORLDS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 80;
}

std::string Describe(const std::vector<Vector2>& joints) {
    std::string s;
    char buf[64];
    for (Vector2 p : joints) {
        std::snprintf(buf, sizeof buf, "(%.9g, %.9g) ", static_cast<double>(p.x), static_cast<double>(p.y));
        s += buf;
    }
    return s;
}

}  // namespace

TEST(RopeProperty, RandomDragsKeepTheRopeConnectedAndOutOfBarriers) {
    const int worlds = WorldsToRun(), dragsPerWorld = 100;
    long frames = 0, framesWithBends = 0;
    std::vector<std::string> cuts, mended;
    for (int seed = 1; seed <= worlds; ++seed) {
        Platform::Engine::Instance().Reset();
        RopeTest::UseRopeLayers();
        std::mt19937 rng(static_cast<unsigned>(seed));
        World w = MakeWorld(rng);
        RopeRig rig;
        rig.Start(w.anchor, w.hand);
        const int mask = rig.control->BarrierMask();
        const float r = rig.control->RopeSize() / 2;
        std::uniform_real_distribution<float> x(-5, 5), y(-7, 8);
        for (int drag = 0; drag < dragsPerWorld; ++drag) {
            Vector2 target{x(rng), y(rng)};
            for (int f = 0; f < 200; ++f) {
                Vector2 hand = rig.hand->Position();
                Vector2 d = target - hand;
                float len = d.Magnitude();
                if (len < 1e-3f) break;
                float step = std::min(kStep, len);
                Vector2 next = RopeCast::PointTowards(hand, target, step);
                if (Platform::Physics2D::CircleCast(hand, kHandClearance, d, step, mask) ||
                    !HandFits(w, next))
                    break;  // the hand stops at the barrier; the drag ends
                const std::vector<Vector2> written = RopeTest::WrittenJointsAfter(*rig.rope, next, r, mask);
                rig.MoveTo(next);
                ++frames;

                const std::string where = "seed " + std::to_string(seed) + " drag " + std::to_string(drag) +
                                          " frame " + std::to_string(f);
                const std::vector<Vector2> joints = rig.Joints();
                SCOPED_TRACE(where + ": " + Describe(joints));
                if (joints != written) {
                    // The sweeps depart from the written rule only where its rope runs through a box past the
                    // casts' tolerance (a corner clipped at 45 degrees counts from a depth of kGraze / sqrt
                    // 2).
                    ASSERT_GT(DeepestReach(w, written), kGraze / 2)
                        << "the rope departs from the written rule where that rule's rope is sound: "
                        << Describe(written);
                    mended.push_back(where + ": the written rope reached " +
                                     std::to_string(DeepestReach(w, written)) + " into a box");
                }
                ASSERT_GT(rig.rope->Count(), 0);
                ASSERT_EQ(rig.rope->Item(0)->StartPoint(), RopeCastResult::Round(w.anchor));
                double sum = 0.0;
                for (int i = 0; i < rig.rope->Count(); ++i) {
                    RopeItem* item = rig.rope->Item(i);
                    if (i > 0) {
                        ASSERT_EQ(item->StartPoint(), rig.rope->Item(i - 1)->EndPoint()) << i;
                    }
                    sum += item->Distance();
                    for (const Box& b : w.barriers.boxes) {
                        double depth = PenetrationDepth(item->StartPoint(), item->EndPoint(), b);
                        if (depth > kGraze)
                            cuts.push_back(where + " segment " + std::to_string(i) + " depth " +
                                           std::to_string(depth));
                    }
                }
                ASSERT_EQ(rig.rope->Item(rig.rope->Count() - 1)->EndPoint(), RopeCastResult::Round(next))
                    << "the rope ends at the hand";
                ASSERT_NEAR(rig.rope->Distance(), sum, 1e-3 * (1.0 + sum));
                if (rig.rope->Count() > 1) ++framesWithBends;
            }
        }
    }
    std::printf(
        "worlds %d, frames %ld, with bends %ld, mended (written rope through a barrier) %zu, "
        "cuts deeper than %.2f: %zu\n",
        worlds, frames, framesWithBends, mended.size(), kGraze, cuts.size());
    for (const auto& m : mended) std::printf("  mended: %s\n", m.c_str());
    EXPECT_GT(frames, 40000 * static_cast<long>(worlds) / 80);
    EXPECT_GT(framesWithBends, frames / 3) << "the drags must actually wrap the rope";
    EXPECT_TRUE(cuts.empty()) << cuts.size() << " cuts, the first: " << cuts.front();
}
