// Bad query input never crashes or loops: no hit, one log line per kind of call; zero-length casts are
// overlaps.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"

using namespace PhysicsTest;

namespace {

std::vector<std::string> logLines;

// The sink is a plain function pointer, so the lines go to a global, which SetUp() empties. The
// text is copied because a view does not own it.
void Capture(Log::Level, std::string_view line, void*) {
    logLines.emplace_back(line);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class BadInputTest : public PhysicsTestBase {
  protected:
    void SetUp() override {
        PhysicsTestBase::SetUp();
        logLines.clear();
        Log::SetSink(&Capture, nullptr);
        Box({1.0f, 0.0f}, {1.0f, 1.0f});  // covers the cast origins below except where noted
    }
    void TearDown() override {
        Log::SetSink(nullptr, nullptr);
        PhysicsTestBase::TearDown();
    }
    // The colon after the name keeps apart calls that share a beginning: "Physics2D::CircleCast:"
    // is not found in a line that names "Physics2D::CircleCastAll:".
    int Lines(const std::string& call) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find("Physics2D::" + call + ":") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(BadInputTest, NonFiniteOrNonPositiveInputGivesNoHitAndOneLogLine) {
    struct Case {
        const char* name;
        Vector2 origin;
        float radius;
        Vector2 direction;
        float distance;
    };
    // The box spans x from 0.5 to 1.5. A cast from 0 with radius 0.25 and distance 1 would hit it,
    // so in the rows that start there the one bad value explains the missing hit. The origin at
    // 1e7 is finite but refused all the same.
    const Case cases[] = {
        {"NaN origin", {kNaN, 0.0f}, 0.25f, {1, 0}, 1.0f},
        {"infinite origin", {0.0f, -kInf}, 0.25f, {1, 0}, 1.0f},
        {"far-out origin", {1e7f, 0.0f}, 0.25f, {1, 0}, 1.0f},
        {"NaN direction", {0, 0}, 0.25f, {kNaN, 1.0f}, 1.0f},
        {"infinite direction", {0, 0}, 0.25f, {kInf, 0.0f}, 1.0f},
        {"NaN distance", {0, 0}, 0.25f, {1, 0}, kNaN},
        {"zero radius", {0, 0}, 0.0f, {1, 0}, 1.0f},
        {"negative radius", {0, 0}, -1.0f, {1, 0}, 1.0f},
        {"NaN radius", {0, 0}, kNaN, {1, 0}, 1.0f},
        {"infinite radius", {0, 0}, kInf, {1, 0}, 1.0f},
    };
    // Starts with three entries, so an empty vector afterwards shows that a refused call clears
    // what was there.
    std::vector<RaycastHit2D> hits(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Physics2D::CircleCast(c.origin, c.radius, c.direction, c.distance));
        EXPECT_EQ(Physics2D::CircleCastAll(c.origin, c.radius, c.direction, c.distance, hits), 0);
        EXPECT_TRUE(hits.empty());
    }
    // Ten refused calls of each kind, yet one line each, so repeated bad input does not flood the
    // log.
    EXPECT_EQ(Lines("CircleCast"), 1);
    EXPECT_EQ(Lines("CircleCastAll"), 1);
    EXPECT_FALSE(Physics2D::Raycast({kNaN, kNaN}, {1, 0}, 1.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, kInf}, 1.0f));
    EXPECT_EQ(Lines("Raycast"), 1);
    std::vector<Collider2D*> out{nullptr};
    EXPECT_EQ(Physics2D::OverlapCircle({kNaN, 0}, 1.0f), nullptr);
    // This point is the centre of the box, so a valid radius would have found it.
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, -1.0f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1, 0}, kNaN, out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Physics2D::OverlapPoint({kInf, 0}), nullptr);
    EXPECT_EQ(Lines("OverlapCircle"), 1);
    EXPECT_EQ(Lines("OverlapCircleAll"), 1);
    EXPECT_EQ(Lines("OverlapPoint"), 1);
}

TEST_F(BadInputTest, ZeroLengthCastIsAnOverlapTestAtTheOrigin) {
    struct Case {
        const char* name;
        Vector2 origin;
        Vector2 direction;
        float distance;
        bool hit;
    };
    // A direction of 1e-7 counts as zero, and a negative distance acts like a distance of zero. In
    // the touching case the circle reaches 0.25 + 0.25 = 0.5, exactly the left edge of the box; in
    // the clear ones it ends at -0.75.
    const Case cases[] = {
        {"zero direction, inside", {1.0f, 0.0f}, {0, 0}, 5.0f, true},
        {"tiny direction, touching", {0.25f, 0.0f}, {1e-7f, 0}, 5.0f, true},
        {"zero distance, inside", {0.9f, 0.3f}, {1, 0}, 0.0f, true},
        {"negative distance, inside", {0.9f, 0.3f}, {1, 0}, -3.0f, true},
        {"zero distance, clear", {-1.0f, 0.0f}, {1, 0}, 0.0f, false},
        {"negative distance, clear", {-1.0f, 0.0f}, {1, 0}, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.25f, c.direction, c.distance);
        EXPECT_EQ(static_cast<bool>(hit), c.hit);
        if (hit) {
            EXPECT_EQ(hit.fraction, 0.0f);
            EXPECT_EQ(hit.distance, 0.0f);
            EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(logLines.empty()) << "not bad input: no log";
}

TEST_F(BadInputTest, InfiniteDistanceIsCut) {
    // The circle starts at -5 and stops when its front touches 0.5, with the centre at 0.25: a
    // distance of 5.25.
    RaycastHit2D hit = Physics2D::CircleCast({-5.0f, 0.0f}, 0.25f, {1, 0}, kInf);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 5.25f, kCastTol);
    // Dividing by an infinite distance would give 0, so a positive fraction shows that a finite
    // length was used.
    EXPECT_GT(hit.fraction, 0.0f);
    EXPECT_TRUE(Physics2D::Raycast({-5.0f, 0.0f}, {1, 0}, kInf));
}

TEST_F(BadInputTest, DegenerateShapesHaveNoBodyButDoNotBreakQueries) {
    auto* flatBox = Box({5.0f, 0.0f}, {0.0f, 1.0f});
    auto* line = Make<PolygonCollider2D>("line", {5.0f, 2.0f});
    line->points = {{0, 0}, {1, 0}, {2, 0}};
    auto* knot = Make<PolygonCollider2D>("bowtie", {5.0f, 4.0f});  // self-intersecting
    knot->points = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    auto* dot = Make<EdgeCollider2D>("dot", {5.0f, 6.0f});
    dot->points = {{0, 0}, {0, 0}};
    auto* zero = Circle({5.0f, 8.0f}, 0.0f);
    auto* nanPoly = Make<PolygonCollider2D>("nan", {5.0f, 10.0f});
    nanPoly->points = {{0, 0}, {kNaN, 0}, {0, 1}};
    Make<BoxCollider2D>("flattened", {5.0f, 12.0f}, 0.0f, {1.0f, 0.0f});
    // Each cast runs from x = 3 to 8, past one shape placed at x = 5, and the rows are far enough
    // apart that it meets no neighbour. The bowtie at y = 4 is left out because it may have a
    // body.
    for (float y : {0.0f, 2.0f, 6.0f, 8.0f, 10.0f, 12.0f}) {
        SCOPED_TRACE(y);
        RaycastHit2D hit = Physics2D::CircleCast({3.0f, y}, 0.1f, {1, 0}, 5.0f);
        EXPECT_FALSE(hit);
    }
    RaycastHit2D bow =
        Physics2D::Raycast({3.0f, 4.0f}, {1, 0}, 5.0f);  // whatever pieces were found: no crash
    // A miss is accepted too, but a hit has to belong to the bowtie.
    if (bow) {
        EXPECT_EQ(bow.collider, knot);
    }
    (void)flatBox;
    (void)dot;
    (void)zero;
}

// The types are looked up by string, so a missing registration would show only at run time.
TEST(ColliderRegistry, CollidersAreCreatedByName) {
    for (const char* name : {"CircleCollider2D", "BoxCollider2D", "PolygonCollider2D", "EdgeCollider2D"}) {
        SCOPED_TRACE(name);
        auto c = ComponentRegistry::Create(name);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(dynamic_cast<Collider2D*>(c.get()), nullptr);
    }
}
