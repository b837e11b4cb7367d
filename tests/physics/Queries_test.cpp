// Each query against real colliders of each kind, moved, rotated, scaled, switched off and filtered by layer.
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

float Len(Vector2 v) {
    return v.Magnitude();
}

// A target whose near face is the line x = 2.5 around y = 0, seen from the left.
struct KindCase {
    const char* name;
    std::function<Collider2D*(PhysicsTestBase&)> make;
};

// The test parameter is the collider kind, 0 to 3, and is passed to MakeKind. One body thus checks
// four shapes, and where a shape needs other numbers the test branches on the parameter.
class KindTest : public PhysicsTestBase, public ::testing::WithParamInterface<int> {
  public:
    // Places each kind at x = 3 with its leftmost surface 0.5 to the left, so that a query along y
    // = 0 meets x = 2.5 whatever the kind. The shape fields are filled in before the first query
    // of the test.
    Collider2D* MakeKind(int kind) {
        switch (kind) {
            case 0:
                return Circle({3.0f, 0.0f}, 0.5f);
            case 1:
                return Box({3.0f, 0.0f}, {1.0f, 1.0f});
            case 2: {  // concave "C" opening to the right; its back is the face at x = 2.5
                auto* p = Make<PolygonCollider2D>("poly", {3.0f, 0.0f});
                // The back of the "C" is a slab from local x = -0.5 to 0, which is world 2.5 to 3.
                // The start point x = 2.6 used further down therefore lies in the material and not
                // in the opening.
                p->points = {{-0.5f, -1.0f}, {1.0f, -1.0f}, {1.0f, -0.5f}, {0.0f, -0.5f},
                             {0.0f, 0.5f},   {1.0f, 0.5f},  {1.0f, 1.0f},  {-0.5f, 1.0f}};
                return p;
            }
            default: {  // open chain whose middle segment is the face
                auto* e = Make<EdgeCollider2D>("edge", {3.0f, 0.0f});
                // The outer segments lean away to the right, so near y = 0 the middle one is the
                // closest part of the chain.
                e->points = {{0.5f, -2.0f}, {-0.5f, -1.0f}, {-0.5f, 1.0f}, {0.5f, 2.0f}};
                return e;
            }
        }
    }
};

// Indexed by the test parameter, so the order must match the cases of MakeKind.
const char* const kKindNames[] = {"circle", "box", "polygon", "edge"};

}  // namespace

TEST_P(KindTest, CircleCastStopsAtTheNearFace) {
    Collider2D* target = MakeKind(GetParam());
    RaycastHit2D hit = Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, target);
    // The centre stops one radius before the face: 2.5 - 0.25 = 2.25.
    EXPECT_NEAR(hit.distance, 2.25f, kCastTol);
    // The fraction is the distance divided by the cast length, so the tolerance is divided by the
    // length as well.
    EXPECT_NEAR(hit.fraction, 2.25f / 5.0f, kCastTol / 5.0f);
    EXPECT_NEAR(hit.point.x, 2.5f, kCastTol);
    EXPECT_NEAR(hit.point.y, 0.0f, kCastTol);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-3f);
    // The cast starts at x = 0 and runs along +x, so the stopped centre's x is the distance
    // itself.
    EXPECT_NEAR(hit.centroid.x, hit.distance, 1e-5f);
    // The rope's rule: contact point + normal * radius is the stopped centre.
    EXPECT_NEAR(hit.point.x + hit.normal.x * 0.25f, hit.centroid.x, kCastTol);
}

TEST_P(KindTest, RaycastHitsTheNearFaceExactly) {
    Collider2D* target = MakeKind(GetParam());
    // The direction has length 2 on purpose: the distance must still come out in world units, not
    // in multiples of the direction vector.
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.1f}, {2.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, target);
    // At height 0.1 the circle's surface lies a little behind its leftmost point: 3 - sqrt(0.25 -
    // 0.01) is about 2.510. The other kinds have a flat face at 2.5.
    float expectX = GetParam() == 0 ? 3.0f - std::sqrt(0.25f - 0.01f) : 2.5f;
    EXPECT_NEAR(hit.point.x, expectX, kExactTol);
    EXPECT_NEAR(hit.point.y, 0.1f, kExactTol);
    EXPECT_NEAR(hit.distance, expectX, kExactTol);
    EXPECT_NEAR(Len(hit.normal), 1.0f, 1e-4f);
    // Not exactly -1, because the circle's normal is slightly tilted at y = 0.1: its x is about
    // -0.98.
    EXPECT_LT(hit.normal.x, -0.9f);
}

TEST_P(KindTest, MissesWhenTooShortOrBeside) {
    MakeKind(GetParam());
    // The leading edge of the circle gets to 2.2 + 0.25 = 2.45, just short of the face at 2.5.
    EXPECT_FALSE(Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 2.2f));
    // The circle sweeps y from 2.75 to 3.25, while the tallest kind, the edge chain, ends at y =
    // 2.
    EXPECT_FALSE(Physics2D::CircleCast({0.0f, 3.0f}, 0.25f, {1.0f, 0.0f}, 10.0f));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f));
}

TEST_P(KindTest, SwitchedOffOrInactiveIsIgnored) {
    Collider2D* target = MakeKind(GetParam());
    // Goes through three ways of taking a collider out of the queries: its own enabled flag, the
    // active flag of its object, and destruction. The first two are also undone, to check that the
    // same collider comes back.
    target->SetEnabled(false);
    EXPECT_FALSE(Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f));
    target->SetEnabled(true);
    EXPECT_EQ(Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f).collider, target);
    target->gameObject().SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f));
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.0f}, 2.0f), nullptr);
    target->gameObject().SetActive(true);
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f).collider, target);
    GameObject::Destroy(&target->gameObject());
    // The object is only required to be gone once a frame has run after Destroy, so the query
    // waits for that.
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_FALSE(Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f));
}

TEST_P(KindTest, StartingInsideReportsFractionZeroWithAnOutwardNormal) {
    Collider2D* target = MakeKind(GetParam());
    // Centre just right of the face inside the shape's material (the edge: on its middle segment).
    Vector2 origin{2.6f, 0.05f};
    // The edge has no material to start in. A centre at 2.6 would be to the right of the segment,
    // where the way out points along the motion, so the centre is put on the line itself.
    if (GetParam() == 3) origin = {2.5f, 0.05f};
    RaycastHit2D hit = Physics2D::CircleCast(origin, 0.25f, {1.0f, 0.0f}, 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, target);
    EXPECT_EQ(hit.fraction, 0.0f);
    EXPECT_EQ(hit.distance, 0.0f);
    // Exact comparison is intended: a cast that starts inside does not move, so the centroid is
    // the origin unchanged.
    EXPECT_EQ(hit.centroid, origin);
    EXPECT_NEAR(Len(hit.normal), 1.0f, 1e-4f);
    EXPECT_LT(hit.normal.x, -0.9f) << "leads out through the nearest face, against the motion";
    if (GetParam() == 0) {  // radial: the surface point towards the centre
        // From the centre (3, 0) to the origin is (-0.4, 0.05), whose unit vector has x of about
        // -0.99. This is why the circle also meets the -0.9 bound above.
        Vector2 fromCentre = origin - Vector2{3.0f, 0.0f};
        EXPECT_NEAR(Vector2::Dot(hit.normal, fromCentre.Normalized()), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector2::Distance(hit.point, {3.0f, 0.0f}), 0.5f, kExactTol);
    } else {
        EXPECT_NEAR(hit.point.x, 2.5f, kExactTol);
    }
}

// Range excludes its end, giving 0, 1, 2 and 3. A new kind needs a case in MakeKind, a name in
// kKindNames and a larger end here.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::Range(0, 4),
                         [](const auto& info) { return std::string(kKindNames[info.param]); });

TEST_F(PhysicsTestBase, RotatedBoxIsHitOnItsSlantedFace) {
    Box({3.0f, 0.0f}, {1.0f, 1.0f}, 45.0f);
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.2f}, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(hit);
    // Turned by 45 degrees, the unit box has its left corner at 3 - sqrt(0.5), about 2.293. The
    // upper left face rises at 45 degrees from there, so at y = 0.2 it is 0.2 further right, about
    // 2.493.
    EXPECT_NEAR(hit.point.x, 3.0f - std::sqrt(0.5f) + 0.2f, kExactTol);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);
}

TEST_F(PhysicsTestBase, ScaleGrowsTheShape) {
    struct Case {
        const char* name;
        Vector2 scale;
        float expectX;  // near face seen along +x from the origin
    };
    // A circle stays a circle under uneven scale: the radius is multiplied by the larger axis, as
    // in 0.5 * 3 = 1.5 for the second case. A negative axis counts by its size, so mirroring
    // leaves the radius at 0.5.
    const Case cases[] = {{"circle x2 (larger axis)", {2.0f, 1.0f}, 5.0f - 1.0f},
                          {"circle y3 (larger axis)", {1.0f, 3.0f}, 5.0f - 1.5f},
                          {"mirrored", {-1.0f, 1.0f}, 5.0f - 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the circles would pile up at x = 5, and the largest one, reaching to 3.5,
        // would hide the smaller mirrored one.
        Engine::Instance().Reset();
        auto* circle = Make<CircleCollider2D>("c", {5.0f, 0.0f}, 0.0f, c.scale);
        circle->radius = 0.5f;
        RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.x, c.expectX, kExactTol);
    }
    Engine::Instance().Reset();
    auto* box = Make<BoxCollider2D>("b", {5.0f, 0.0f}, 0.0f, {2.0f, 3.0f});
    box->size = {1.0f, 1.0f};
    box->offset = {0.5f, 0.0f};  // scaled with the object: centre at x = 6
    // The offset of 0.5 becomes 1 under the x scale of 2, and the half width becomes 1, so the
    // near face is at 5 + 1 - 1 = 5.
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 5.0f, kExactTol);
    // A ray straight down through the shifted centre checks the other axis: height 1 * 3 gives a
    // top at 1.5.
    EXPECT_NEAR(Physics2D::Raycast({6.0f, 10.0f}, {0.0f, -1.0f}, 10.0f).point.y, 1.5f, kExactTol);
}

TEST_F(PhysicsTestBase, ChildFollowsParentTransform) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->transform().SetLocalRotation(90.0f);
    parent->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform(), false);
    // The parent's scale makes the local (1, 0) into (2, 0), its quarter turn makes that (0, 2),
    // and its position is added last.
    child->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // world (10, 2)
    auto* box = child->AddComponent<BoxCollider2D>();
    box->size = {1.0f, 0.5f};  // world 2 x 1, turned: 1 wide, 2 tall
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 2.0f}, {1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, box);
    // The turned box is 1 wide around x = 10, so its left face is at 9.5.
    EXPECT_NEAR(hit.point.x, 9.5f, kExactTol);
    // The box spans y from 1 to 3. Rays at 2.9 and 3.1 bracket the top, which would be at 2.5 if
    // the parent's rotation did not reach the size.
    EXPECT_TRUE(Physics2D::Raycast({0.0f, 2.9f}, {1.0f, 0.0f}, 20.0f));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 3.1f}, {1.0f, 0.0f}, 20.0f));
}

TEST_F(PhysicsTestBase, MovedObjectIsSeenByTheNextQuery) {
    auto* box = Box({3.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 2.5f, kExactTol);
    // No frame and no SyncTransforms call comes between this and the query: a transform change has
    // to be picked up by the query itself, unlike the shape fields in the next test.
    box->transform().SetPosition({6.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 5.5f, kExactTol);
    box->transform().SetLocalRotation(45.0f);
    // The corner now faces the caster, half a diagonal from the centre: 6 - 0.707 = 5.293. With
    // the scale of 3 below, it is 6 - 2.121 = 3.879.
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 6.0f - std::sqrt(0.5f),
                kExactTol);
    box->transform().SetLocalScale({3.0f, 3.0f, 1.0f});
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 6.0f - 3.0f * std::sqrt(0.5f),
                kExactTol);
}

// Radius and offset are plain fields written directly. The test requires the change to show after
// either a frame or an explicit SyncTransforms, and tries one of each.
TEST_F(PhysicsTestBase, ShapeFieldChangesAreSeenAfterTheFrame) {
    auto* c = Circle({3.0f, 0.0f}, 0.5f);
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 2.5f, kExactTol);
    c->radius = 1.0f;
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 2.0f, kExactTol);
    c->offset = {1.0f, 0.0f};
    Physics2D::SyncTransforms();
    // The radius is still 1 from the step before: centre 3 + 1 = 4, less 1, gives 3.
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).point.x, 3.0f, kExactTol);
}

TEST_F(PhysicsTestBase, LayerMaskByNameFiltersColliders) {
    const int enemy = LayerMask::NameToLayer("Enemy");
    const int wall = LayerMask::NameToLayer("Wall");
    auto* near = Circle({2.0f, 0.0f}, 0.5f, enemy);
    auto* far = Circle({4.0f, 0.0f}, 0.5f, wall);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 10.0f, LayerMask::GetMask({"Enemy"})).collider,
              near);
    // The nearer circle lies in the path but is filtered out, so it must not block the cast to the
    // one behind it.
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 10.0f, LayerMask::GetMask({"Wall"})).collider, far);
    EXPECT_EQ(
        Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 10.0f, LayerMask::GetMask({"Wall", "Enemy"})).collider,
        near);
    // The unknown name adds no bit, and no collider is on the Reward layer.
    EXPECT_FALSE(
        Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 10.0f, LayerMask::GetMask({"Reward", "NoSuch"})));
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 0.0f}, LayerMask::GetMask({"Enemy"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 0.0f}, LayerMask::GetMask({"Wall"})), far);
    // The layer is read at query time.
    near->gameObject().SetLayer(wall);
    // Both circles are on the wall layer now, so the mask matches neither and the empty hit has a
    // null collider.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, LayerMask::GetMask({"Enemy"})).collider, nullptr);
}

// The colliders are created in a different order from the one in which the cast meets them, so the
// expected list can only come from sorting by fraction.
TEST_F(PhysicsTestBase, CircleCastAllListsEachColliderOnceByFraction) {
    auto* inside = Circle({0.0f, 0.0f}, 0.3f);
    auto* third = Box({6.0f, 0.0f}, {1.0f, 1.0f});
    auto* first = Circle({2.0f, 0.0f}, 0.5f);
    auto* poly = Make<PolygonCollider2D>("poly", {4.0f, 0.0f});  // a notch facing the caster: several pieces
    // The notch spans world x from 3.5 to 4 and y from -0.5 to 0.5, wide enough for the circle of
    // radius 0.25 to enter. However many pieces the outline is cut into, the collider must be
    // listed once.
    poly->points = {{-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f},  {-0.5f, 1.0f},
                    {-0.5f, 0.5f},  {0.0f, 0.5f},  {0.0f, -0.5f}, {-0.5f, -0.5f}};
    Box({3.0f, 5.0f}, {1.0f, 1.0f});  // off the path
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(Physics2D::CircleCastAll({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 8.0f, hits), 4);
    EXPECT_EQ(hits[0].collider, inside);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[1].collider, first);
    EXPECT_EQ(hits[2].collider, poly);
    EXPECT_EQ(hits[3].collider, third);
    // Near surface less cast radius: 2 - 0.5 - 0.25 = 1.25 here, 4 - 0.25 = 3.75 for the notch and
    // 6 - 0.5 - 0.25 = 5.25 for the box.
    EXPECT_NEAR(hits[1].distance, 1.25f, kCastTol);
    EXPECT_NEAR(hits[2].distance, 3.75f, kCastTol) << "runs into the notch, up to its back at x = 4";
    EXPECT_NEAR(hits[3].distance, 5.25f, kCastTol);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].fraction, hits[i].fraction);
    // The buffer is cleared first.
    EXPECT_EQ(Physics2D::CircleCastAll({0.0f, 9.0f}, 0.25f, {1.0f, 0.0f}, 8.0f, hits), 0);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsTestBase, OverlapQueries) {
    auto* a = Circle({0.0f, 0.0f}, 1.0f);
    auto* b = Box({1.5f, 0.0f}, {1.0f, 1.0f});
    // The points keep their default values, and the query at (0, 3.2) below relies on these
    // passing within 0.25 of it.
    auto* e = Make<EdgeCollider2D>("edge", {0.0f, 3.0f});
    std::vector<Collider2D*> out;
    // The centre is inside the circle and 0.1 away from the box's left face at x = 1, so a radius
    // of 0.2 reaches both.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.9f, 0.0f}, 0.2f, out), 2);
    EXPECT_EQ(out, (std::vector<Collider2D*>{a, b}));  // in the order they entered the world
    // With several overlaps the single query returns the first of the list above.
    EXPECT_EQ(Physics2D::OverlapCircle({0.9f, 0.0f}, 0.2f), a);
    // The box ends at x = 2, one unit from this centre: 0.49 stays clear of it and 1.01 just
    // reaches it.
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.0f}, 0.49f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.0f}, 1.01f), b);
    EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 3.2f}, 0.25f), e);
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 0.4f}), b);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.99f}), a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 3.0f}), nullptr) << "a point never overlaps a thin edge";
    // Within the circle's bounding square but 1.13 from its centre, so a bounding box test alone
    // would wrongly report it.
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0.8f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({10.0f, 10.0f}, 1.0f, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(PhysicsTestBase, TouchingStartBlocksInwardAndFreesOutward) {
    Box({3.0f, 0.0f}, {1.0f, 1.0f});
    // Where a cast stops, the rope and the hand put the centre: contact + normal * radius.
    RaycastHit2D stop = Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(stop);
    // This is about (2.25, 0), touching the box within the cast tolerance.
    Vector2 rest = stop.point + stop.normal * 0.25f;
    RaycastHit2D again = Physics2D::CircleCast(rest, 0.25f, {1.0f, 0.0f}, 0.5f);
    ASSERT_TRUE(again);
    // A fraction of exactly 0 is kept for starts inside a shape. Here the cast must still be
    // blocked almost at once, yet remain distinguishable from such a start.
    EXPECT_GT(again.fraction, 0.0f) << "touching is not inside";
    EXPECT_LT(again.distance, 0.01f);
    EXPECT_FALSE(Physics2D::CircleCast(rest, 0.25f, {-1.0f, 0.0f}, 0.5f));
    // A slanted way out must be free as well, not only the one straight along the normal.
    EXPECT_FALSE(Physics2D::CircleCast(rest, 0.25f, {-1.0f, 1.0f}, 0.5f));
}

TEST_F(PhysicsTestBase, ResetEmptiesTheWorld) {
    Box({3.0f, 0.0f}, {1.0f, 1.0f});
    ASSERT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f));
    Engine::Instance().Reset();
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f));
    // The new box must be found after the reset, which shows that the world is usable again and
    // not merely empty.
    auto* again = Box({4.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f).collider, again);
}
