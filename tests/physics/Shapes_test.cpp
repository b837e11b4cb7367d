// Shape details: rounded boxes and edges, closed edge loops, scene field names of every collider.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

// Records the field names a component lists, in order.
class NameRecorder : public FieldVisitor {
  public:
    std::vector<std::string> names;
    // Each overload ignores the value and appends only the name, so the list shows the order of
    // the visit regardless of the field types.
    void Field(const char* n, bool&) override { names.emplace_back(n); }
    void Field(const char* n, int&) override { names.emplace_back(n); }
    void Field(const char* n, std::uint32_t&) override { names.emplace_back(n); }
    void Field(const char* n, float&) override { names.emplace_back(n); }
    void Field(const char* n, double&) override { names.emplace_back(n); }
    void Field(const char* n, std::string&) override { names.emplace_back(n); }
    void Field(const char* n, Vector2&) override { names.emplace_back(n); }
    void Field(const char* n, Vector3&) override { names.emplace_back(n); }
    void Field(const char* n, Color&) override { names.emplace_back(n); }
    void Field(const char* n, std::vector<int>&) override { names.emplace_back(n); }
    void Field(const char* n, std::vector<float>&) override { names.emplace_back(n); }
    void Field(const char* n, std::vector<std::string>&) override { names.emplace_back(n); }
    void Field(const char* n, std::vector<Vector2>&) override { names.emplace_back(n); }
};

// Builds a component on its own, with no object around it, and lets its Fields method report to
// the recorder. T must therefore be default constructible.
template <class T>
std::vector<std::string> FieldNames() {
    T c;
    NameRecorder r;
    c.Fields(r);
    return r.names;
}

using Names = std::vector<std::string>;

}  // namespace

// The comparison covers spelling and order: renaming, adding or moving a visited field fails here.
// The two common fields, offset and isTrigger, are expected ahead of each shape's own.
TEST(ColliderFields, SceneFilesNameEveryShapeField) {
    EXPECT_EQ(FieldNames<CircleCollider2D>(), (Names{"offset", "isTrigger", "radius"}));
    EXPECT_EQ(FieldNames<BoxCollider2D>(), (Names{"offset", "isTrigger", "size", "edgeRadius"}));
    EXPECT_EQ(FieldNames<PolygonCollider2D>(), (Names{"offset", "isTrigger", "points"}));
    EXPECT_EQ(FieldNames<EdgeCollider2D>(), (Names{"offset", "isTrigger", "points", "edgeRadius", "closed"}));
}

TEST_F(PhysicsTestBase, RoundedBoxGrowsByItsEdgeRadius) {
    auto* box = Box({3.0f, 0.0f}, {1.0f, 1.0f});
    box->edgeRadius = 0.1f;
    RaycastHit2D face = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(face);
    // The radius is added outside the given size: 3 - 0.5 - 0.1 = 2.4.
    EXPECT_NEAR(face.point.x, 2.4f, kCastTol);
    EXPECT_NEAR(face.normal.x, -1.0f, 1e-3f);
    // Past the straight face, within the rounding: the corner's arc about (2.5, 0.5).
    RaycastHit2D corner = Physics2D::Raycast({0.0f, 0.55f}, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(corner);
    // The ray passes 0.05 above the arc's centre, so it meets the arc sqrt(0.01 - 0.0025), about
    // 0.087, to the left of it, at x = 2.413.
    EXPECT_NEAR(corner.point.x, 2.5f - std::sqrt(0.01f - 0.0025f), kCastTol);
    EXPECT_NEAR(Vector2::Distance(corner.point, {2.5f, 0.5f}), 0.1f, kCastTol);
    // The rounded box ends at y = 0.5 + 0.1 = 0.6, just below this ray.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.61f}, {1.0f, 0.0f}, 5.0f));
    // Both radii count: 2.5 - 0.1 - 0.25 = 2.15.
    EXPECT_NEAR(Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f).distance, 2.15f, kCastTol);
    // This point is in the rim between the rounded surface at 2.4 and the plain face at 2.5, so
    // the rim counts as material.
    EXPECT_EQ(Physics2D::OverlapPoint({2.45f, 0.0f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({2.35f, 0.0f}), nullptr);
}

TEST_F(PhysicsTestBase, ThickEdgeIsACapsuleChain) {
    auto* e = Make<EdgeCollider2D>("edge", {3.0f, 0.0f});
    e->points = {{0.0f, -1.0f}, {0.0f, 1.0f}};
    e->edgeRadius = 0.2f;
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f).point.x, 2.8f, kCastTol);
    // The segment ends at y = 1, so this ray can only meet the round cap: 0.1 above the end point,
    // the cap reaches sqrt(0.04 - 0.01), about 0.173, to the left, giving 2.827.
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 1.1f}, {1.0f, 0.0f}, 5.0f).point.x, 3.0f - std::sqrt(0.04f - 0.01f),
                kCastTol);
    // The point is 0.15 from the segment, within the radius of 0.2. With a radius, an edge can
    // contain a point, which a thin one cannot.
    EXPECT_EQ(Physics2D::OverlapPoint({3.15f, 0.5f}), e);
    RaycastHit2D back = Physics2D::Raycast({6.0f, 0.0f}, {-1.0f, 0.0f}, 5.0f);  // both sides are solid
    EXPECT_NEAR(back.point.x, 3.2f, kCastTol);
    EXPECT_NEAR(back.normal.x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTestBase, ClosedEdgeLoopIsHollow) {
    auto* loop = Make<EdgeCollider2D>("loop", {0.0f, 0.0f});
    loop->points = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // Open: the left side (last point back to the first) is missing.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 5.0f));
    loop->closed = true;
    // The flag is a plain field, and the rays above have already used the open chain, so the
    // change is applied before the next query.
    Physics2D::SyncTransforms();
    RaycastHit2D fromInside = Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(fromInside);
    EXPECT_NEAR(fromInside.point.x, -1.0f, kExactTol);
    EXPECT_NEAR(fromInside.normal.x, 1.0f, 1e-4f) << "faces the caster inside the loop";
    // The wall is 1 away on a ray of length 5, so the fraction is about 0.2. A filled shape would
    // have reported a start inside, with fraction 0.
    EXPECT_GT(fromInside.fraction, 0.0f) << "a loop has no inside";
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
    RaycastHit2D fromOutside = Physics2D::CircleCast({-4.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f);
    // From -4 to the left side at -1 is 3, less the radius of 0.25.
    EXPECT_NEAR(fromOutside.distance, 2.75f, kCastTol);
}

TEST_F(PhysicsTestBase, PolygonOutlineChangesRebuildTheShape) {
    auto* p = Make<PolygonCollider2D>("p", {3.0f, 0.0f});
    // Queries the default outline first, whose left side is expected at local x = -0.5, so that a
    // shape already exists when the points are replaced.
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f).point.x, 2.5f, kExactTol);
    // The tips lie at local x = -1 and 0.5. As the kite is not symmetric, the two rays below,
    // expecting 2 and 3.5, would also notice a mirrored or recentred outline.
    p->points = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}};  // a kite
    Physics2D::SyncTransforms();
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f).point.x, 2.0f, kExactTol);
    EXPECT_NEAR(Physics2D::Raycast({6.0f, 0.0f}, {-1.0f, 0.0f}, 5.0f).point.x, 3.5f, kExactTol);
}
