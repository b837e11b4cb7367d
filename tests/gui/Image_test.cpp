// Image meshes: the plain quad, horizontal/vertical fills and radial fills by area and side.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/gui/Image.h"

using namespace UiTest;

namespace {

// Sums half the cross product of two edges per triangle. The absolute value makes winding
// irrelevant, so clockwise and counter-clockwise meshes measure alike, but overlapping triangles
// would count twice. The full 200 x 100 quad gives 2 x 10000.
float MeshArea(const UIMesh& m) {
    float area = 0.0f;
    // Testing i + 2 rather than subtracting from the unsigned size keeps an empty mesh at area 0
    // and ignores an incomplete last triple.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class ImageTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 200 x 100 with its lower-left corner at screen (100, 100).
        image = AddWith<Image>("img", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
        // Mesh() runs no layout itself, so the rectangle has to be placed before a test reads
        // vertex positions.
        canvas->Layout();
    }
    // Starts from a new mesh on each call, so nothing from an earlier fill setting is left in the
    // next measurement. `alpha` plays the part of the group's alpha.
    UIMesh Mesh(float alpha = 1.0f) {
        UIMesh m;
        image->PopulateMesh(m, alpha);
        return m;
    }
    Image* image = nullptr;
};

}  // namespace

TEST_F(ImageTest, SimpleImageIsOneQuadOverItsRectangle) {
    image->sprite = "ui/panel.png";
    image->color = {1, 0.5f, 1, 0.8f};
    image->tint = {0.5f, 1, 1, 1};
    UIMesh m = Mesh(0.5f);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.sprite, "ui/panel.png");
    // Vertex 0 is the lower-left corner and vertex 2 the upper-right; the linear fill test relies
    // on the same order.
    EXPECT_EQ(m.vertices[0].position, (Vector2{100, 100}));
    EXPECT_EQ(m.vertices[2].position, (Vector2{300, 200}));
    EXPECT_EQ(m.vertices[2].uv, (Vector2{1, 1}));
    EXPECT_EQ(m.vertices[0].color, (Color{0.5f, 0.5f, 1, 0.4f}));  // colour x tint, alpha x group alpha
    EXPECT_FLOAT_EQ(MeshArea(m), 200.0f * 100.0f);
}

TEST_F(ImageTest, LinearFillsCutTheRectangleFromTheirOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Vector2 min, max;  // screen corners of the filled part at 0.25
    };
    // A quarter of 200 is 50 and of 100 is 25. Origin 0 keeps the left or bottom strip; origin 1
    // keeps the far one, so its near edge is 300 - 50 = 250 or 200 - 25 = 175.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {100, 100}, {150, 200}},
        {Image::FillMethod::Horizontal, 1, {250, 100}, {300, 200}},
        {Image::FillMethod::Vertical, 0, {100, 100}, {300, 125}},
        {Image::FillMethod::Vertical, 1, {100, 175}, {300, 200}},
    };
    image->type = Image::Type::Filled;
    image->fillAmount = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        UIMesh m = Mesh();
        ASSERT_EQ(m.vertices.size(), 4u);
        EXPECT_EQ(m.vertices[0].position, c.min);
        EXPECT_EQ(m.vertices[2].position, c.max);
        // Texture coordinates cut the same way, so the sprite is not squeezed.
        EXPECT_FLOAT_EQ(m.vertices[0].uv.x, (c.min.x - 100) / 200);
        EXPECT_FLOAT_EQ(m.vertices[2].uv.y, (c.max.y - 100) / 100);
    }
}

// Eighths end at edge midpoints and corners, so each adds a triangle of 100 x 50 / 2 = 2500. This
// holds only if the sweep is stretched with the rectangle: a true 45 degree ray would cut off just
// 1250 in the first eighth.
TEST_F(ImageTest, RadialFillCoversItsShareAtEighths) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            for (int eighths : {1, 2, 3, 4, 5, 7, 8}) {
                SCOPED_TRACE(testing::Message() << origin << " " << clockwise << " " << eighths);
                image->fillOrigin = origin;
                image->fillClockwise = clockwise;
                image->fillAmount = eighths / 8.0f;
                EXPECT_NEAR(MeshArea(Mesh()), 20000.0f * eighths / 8.0f, 0.05f);
            }
}

TEST_F(ImageTest, RadialFillTurnsTheWayItIsTold) {
    // A quarter from the bottom: clockwise (on screen) sweeps the lower-left quarter, else the lower-right.
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 0;
    image->fillAmount = 0.25f;
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        image->fillClockwise = clockwise;
        // The range-for keeps the temporary mesh alive for the whole loop, since it binds to a
        // member of it.
        for (const UIVertex& v : Mesh().vertices) {
            // The rectangle's centre is (200, 150). Vertices on the dividing lines belong to
            // either side, hence the small slack.
            EXPECT_LE(v.position.y, 150.0f + 1e-3f);
            if (clockwise)
                EXPECT_LE(v.position.x, 200.0f + 1e-3f);
            else
                EXPECT_GE(v.position.x, 200.0f - 1e-3f);
        }
    }
}

TEST_F(ImageTest, EmptyOrInvalidFillDrawsNothing) {
    image->type = Image::Type::Filled;
    // NaN compares false with every number, so a plain "amount <= 0" test would not catch it.
    for (float amount : {0.0f, -1.0f, std::nanf("")}) {
        image->fillAmount = amount;
        for (auto method : {Image::FillMethod::Horizontal, Image::FillMethod::Radial360}) {
            image->fillMethod = method;
            EXPECT_TRUE(Mesh().indices.empty());
        }
    }
    image->fillAmount = 5.0f;  // clamped to a full image
    image->fillMethod = Image::FillMethod::Horizontal;
    EXPECT_FLOAT_EQ(MeshArea(Mesh()), 20000.0f);
}
