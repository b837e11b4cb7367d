// Every shipped level on the screen shapes a player may have, from 9:21 to 3:4: the camera shows the whole
// width on tall screens and the whole height on wide ones, so the reward, the thief, every enemy (over a
// patrol) and every free end of a barrier stay inside the visible world.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "level/MapController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/VariableController.h"
#include "ui/PanelHome.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;

namespace {

// Starts inside out, with the minimum at 1e9 and the maximum at -1e9, so the first Add sets both
// corners: adding (1, 2) alone gives 1, 2, 1, 2. A box that never received a point stays inverted,
// which is how Empty recognises it.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Platform::Vector2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool Empty() const { return x0 > x1; }
};

// World-space bounds with sides parallel to the axes. The offset is added before TransformPoint,
// so it turns and scales together with the object.
Box ColliderBox(const Platform::Collider2D& c) {
    Platform::Collider2D::Geometry g;
    c.GetGeometry(g);
    const Platform::Transform& t = c.transform();
    Box b;
    // A circle keeps a single radius, so the larger axis scale decides it. The absolute value
    // keeps a mirrored object from giving a negative radius: scale (-2, 1) with radius 0.5 gives
    // 1.
    const float s = std::max(std::abs(t.lossyScale().x), std::abs(t.lossyScale().y));
    if (g.kind == Platform::Collider2D::Geometry::Kind::Circle) {
        const Platform::Vector2 centre = t.TransformPoint(g.center + c.offset);
        const float r = g.radius * s;
        b.Add({centre.x - r, centre.y - r});
        b.Add({centre.x + r, centre.y + r});
        return b;
    }
    for (Platform::Vector2 p : g.points) b.Add(t.TransformPoint(p + c.offset));
    return b;
}

// Bounds of what is drawn below root. An inactive object ends the walk for its whole subtree,
// while a disabled renderer is skipped but its children are still visited. With nothing drawn the
// box comes back empty.
Box SpriteBox(const Platform::GameObject& root) {
    Box b;
    std::vector<Platform::SpriteRenderer*> sprites;
    std::function<void(const Platform::GameObject&)> walk = [&](const Platform::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* r = o.GetComponent<Platform::SpriteRenderer>(); r && r->enabled()) {
            const Platform::Vector2 h = r->size * 0.5f;
            // All four corners are needed because under a rotation any of them can be the
            // outermost one.
            for (Platform::Vector2 corner : {Platform::Vector2{-h.x, -h.y}, Platform::Vector2{h.x, h.y},
                                             Platform::Vector2{-h.x, h.y}, Platform::Vector2{h.x, -h.y}})
                b.Add(o.transform().TransformPoint(corner));
        }
        for (Platform::Transform* child : o.transform().children()) walk(child->gameObject());
    };
    walk(root);
    return b;
}

// Appends to out without clearing it, so callers pass a fresh vector whenever they want the
// current state.
void Colliders(const Platform::GameObject& o, std::vector<Platform::Collider2D*>& out) {
    if (!o.activeInHierarchy()) return;
    std::vector<Platform::Collider2D*> here;
    o.GetComponents(here);
    for (auto* c : here)
        if (c->inWorld()) out.push_back(c);
    for (Platform::Transform* child : o.transform().children()) Colliders(child->gameObject(), out);
}

struct Shape {
    int width, height;
};

class LevelShapes : public GameWorld, public ::testing::WithParamInterface<Shape> {
  protected:
    bool ShippedLevels() const override { return true; }
};

// Slack for rounding in the camera size and the transforms, about 0.4 % of a half height of 5.
constexpr float kTolerance = 0.02f;  // world units

}  // namespace

// Runs all twelve levels in one world per shape: each is chosen by index, started from the home
// screen, measured against the camera and left again through the back button.
TEST_P(LevelShapes, EveryLevelFitsTheVisibleWorld) {
    const Shape shape = GetParam();
    Open(true, shape.width, shape.height);
    const int enemy = Platform::LayerMask::NameToLayer("Enemy");
    const int wall = Platform::LayerMask::NameToLayer("Wall");
    const int barrier = Platform::LayerMask::NameToLayer("Barrier");
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        VariableController::SetCurrentMapId(index);
        PanelHome::instance->Show(false);
        Frames(2);
        PlayFromHome();
        Platform::Camera* cam = Platform::Camera::main();
        const Platform::Vector3 c = cam->transform().position();
        // orthographicSize is half the visible height, and the aspect turns it into half the
        // width. At 540x1260 the aspect is 0.43, so a half width of 2.8 needs a half height of
        // about 6.5; at 1000x750 a half height of 5 already gives 6.7.
        const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
        const Box view{c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
        EXPECT_GE(halfW, 2.8f);  // the levels' promised width
        EXPECT_GE(halfH, 5.0f - kTolerance);
        auto inside = [&](const Box& b, const std::string& what) {
            // Without this check an empty box would pass the four below, since its 1e9 minimum and
            // -1e9 maximum satisfy every comparison.
            EXPECT_FALSE(b.Empty()) << what;
            EXPECT_GE(b.x0, view.x0 - kTolerance) << what;
            EXPECT_LE(b.x1, view.x1 + kTolerance) << what;
            EXPECT_GE(b.y0, view.y0 - kTolerance) << what;
            EXPECT_LE(b.y1, view.y1 + kTolerance) << what;
        };
        MapController* map = gc().mapController.Get();
        ASSERT_NE(map, nullptr);
        inside(SpriteBox(*map->objPlayer), "the thief");
        std::vector<Platform::Collider2D*> rewardColliders;
        Colliders(*map->objReward, rewardColliders);
        for (auto* r : rewardColliders) inside(ColliderBox(*r), "the reward");
        // Four seconds of play: a patrol goes its whole way.
        for (int f = 0; f < 240; f += 10) {
            // Collected anew at each of the 24 samples, because play moves objects and may switch
            // them on or off; no pointer is kept across Frames.
            std::vector<Platform::Collider2D*> all;
            Colliders(map->gameObject(), all);
            for (Platform::Collider2D* col : all) {
                const int layer = col->gameObject().layer();
                const Box b = ColliderBox(*col);
                const std::string name = col->gameObject().name();
                if (layer != enemy && layer != wall && layer != barrier) continue;
                // A wall or hazard strip that meets a side runs on past it; its free ends must show.
                if (b.x0 > -3.0f) {
                    EXPECT_GE(b.x0, view.x0 - kTolerance) << name;
                }
                // Each side is judged on its own. A wall from -3.4 to 1.2 is excused on the left,
                // but its right end at 1.2 must be in view.
                if (b.x1 < 3.0f) {
                    EXPECT_LE(b.x1, view.x1 + kTolerance) << name;
                }
                // Top and bottom have no such exemption: every enemy, wall and barrier must fit
                // vertically.
                EXPECT_GE(b.y0, view.y0 - kTolerance) << name;
                EXPECT_LE(b.y1, view.y1 + kTolerance) << name;
            }
            // Stops at the first bad sample; otherwise the same collider would be reported again
            // in the later samples. HasFailure also sees the non-fatal EXPECT failures from above.
            if (::testing::Test::HasFailure()) return;
            Frames(10);
        }
        Tap("Canvas/Gameplay/Content/Back");
        Frames(3);
    }
}

// 540x960 is 9:16, 450x1050 and 540x1260 are both 9:21 at different sizes, and 1000x750 is wider
// than tall.
INSTANTIATE_TEST_SUITE_P(Shapes, LevelShapes,
                         ::testing::Values(Shape{540, 960}, Shape{450, 1050}, Shape{540, 1260},
                                           Shape{1000, 750}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, hence the "x" in "540x960" and no shape listed
                             // twice.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
