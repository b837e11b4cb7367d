// Outlines round sprites (lit barriers) and particle bursts: pixels, physics, seeds and lifetime.
#include <cmath>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteOutline.h"

using namespace Platform;
using namespace RenderTest;

namespace {

using Outline = RenderFixture;

SpriteOutline* AddOutline(SpriteRenderer* s, float width, Color color) {
    auto* o = s->gameObject().AddComponent<SpriteOutline>();
    o->width = width;
    o->color = color;
    return o;
}

TEST_F(Outline, DrawsTheOutlineColourAroundTheSprite) {
    // A 1-unit red square (40 pixels) with a 0.25-unit (10 pixel) green outline.
    SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {1, 1}, {1, 0, 0, 1});
    AddOutline(s, 0.25f, {0, 1, 0, 1});
    DrawFrame();
    struct Case {
        int x, y;
        Rgba want;
    } cases[] = {
        {100, 200, kRed},   {100, 175, kGreen}, {125, 200, kGreen}, {100, 226, kGreen}, {75, 200, kGreen},
        {100, 167, kBlack}, {133, 200, kBlack}, {126, 174, kGreen},  // 8.5 pixels off the corner: rounded
        {128, 172, kBlack},                                          // 11.3 pixels off the corner
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.x, c.y, c.want, 40));
    EXPECT_EQ(Renderer2D::Instance().lastFrame().outlinesDrawn, 1);
}

TEST_F(Outline, SwitchedOffOrTransparentDrawsNothing) {
    SpriteRenderer* s = AddSprite(WhiteSquare(), {0, 0}, {1, 1}, {1, 0, 0, 1});
    SpriteOutline* o = AddOutline(s, 0.25f, {0, 1, 0, 1});
    o->SetOutline(false);
    DrawFrame();
    EXPECT_TRUE(Near(100, 175, kBlack));
    o->SetOutline(true);
    o->color.a = 0;  // how a barrier goes dark again
    DrawFrame();
    EXPECT_TRUE(Near(100, 175, kBlack));
    o->color.a = 1;
    DrawFrame();
    EXPECT_TRUE(Near(100, 175, kGreen, 40));
    o->SetEnabled(false);
    DrawFrame();
    EXPECT_TRUE(Near(100, 175, kBlack));
}

TEST_F(Outline, FollowsTheShapeOfTheArt) {
    // A disc: the outline is a ring, so the bounding box's corner stays dark.
    WriteAsset("sprites/disc.svg", Svg(100, 100, "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#ffffff\"/>"));
    SpriteRenderer* s = AddSprite("sprites/disc.svg", {0, 0}, {2, 2}, {1, 0, 0, 1});
    AddOutline(s, 0.125f, {0, 1, 0, 1});
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kRed, 40));
    EXPECT_TRUE(Near(143, 200, kGreen, 40));  // 3 pixels past the rim (40)
    EXPECT_TRUE(Near(100, 157, kGreen, 40));
    EXPECT_TRUE(Near(138, 162, kBlack, 40));  // box corner region, 53 pixels out
}

TEST_F(Outline, TiledSpriteGetsARectangle) {
    SpriteRenderer* s = AddSprite(HalfTile(), {0, 0}, {2, 1}, {1, 1, 1, 1});
    s->drawMode = SpriteRenderer::DrawMode::Tiled;
    s->pixelsPerUnit = 10;
    AddOutline(s, 0.25f, {0, 1, 0, 1});
    DrawFrame();
    EXPECT_TRUE(Near(65, 200, kWhite, 40));
    EXPECT_TRUE(Near(85, 200, kGreen, 40));  // the transparent half of a tile shows the rectangle behind
    EXPECT_TRUE(Near(100, 175, kGreen, 40));
    EXPECT_TRUE(Near(100, 167, kBlack, 40));
}

class Particles : public RenderFixture {
  protected:
    ParticleBurst* AddBurst(Vector2 at, std::uint32_t seed = 7) {
        auto* go = GameObject::Create("burst");
        go->transform().SetPosition({at.x, at.y, 0});
        auto* b = go->AddComponent<ParticleBurst>();  // plays at once (playOnEnable)
        b->Stop();
        b->seed = seed;
        return b;
    }
};

TEST_F(Particles, TheSameSeedGivesTheSameBurst) {
    ParticleBurst* a = AddBurst({0, 0}, 42);
    ParticleBurst* b = AddBurst({0, 0}, 42);
    ParticleBurst* c = AddBurst({0, 0}, 43);
    for (ParticleBurst* p : {a, b, c}) {
        p->emitRadius = 0.5f;
        p->Play();
        for (int i = 0; i < 10; ++i) p->Step(1.0f / 60.0f);
    }
    ASSERT_EQ(a->particles().size(), 20u);
    ASSERT_EQ(b->particles().size(), 20u);
    int differ = 0;
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].lifetime, b->particles()[i].lifetime);
        if (!(a->particles()[i].position == c->particles()[i].position)) ++differ;
    }
    EXPECT_GT(differ, 15);
    // A second play of the same burst is a new pattern, the same for the same seed.
    a->Stop();
    b->Stop();
    a->Play();
    b->Play();
    EXPECT_EQ(a->particles()[0].velocity, b->particles()[0].velocity);
}

TEST_F(Particles, FlyUnderGravityWithinTheirRanges) {
    ParticleBurst* b = AddBurst({1, 1});
    b->speedMin = b->speedMax = 2;
    b->direction = 0;
    b->spread = 0;
    b->gravity = {0, -10};
    b->lifetimeMin = b->lifetimeMax = 1;
    b->count = 3;
    b->Play();
    b->Step(0.25f);
    b->Step(0.25f);
    ASSERT_EQ(b->particles().size(), 3u);
    for (const auto& p : b->particles()) {
        // Velocity first, then position, each step: v = (2, -5), p = (1 + 1, 1 - 0.625 - 1.25).
        EXPECT_FLOAT_EQ(p.velocity.x, 2);
        EXPECT_FLOAT_EQ(p.velocity.y, -5);
        EXPECT_FLOAT_EQ(p.position.x, 2);
        EXPECT_FLOAT_EQ(p.position.y, 1 - 1.875f);
        EXPECT_FLOAT_EQ(b->SizeOf(p), 0.1f);  // half way from 0.2 to 0
        EXPECT_FLOAT_EQ(b->ColorOf(p).a, 0.5f);
    }

    ParticleBurst* wide = AddBurst({0, 0});
    wide->count = 200;
    wide->speedMin = 1;
    wide->speedMax = 3;
    wide->direction = 90;
    wide->spread = 60;
    wide->lifetimeMin = 0.5f;
    wide->lifetimeMax = 1.0f;
    wide->Play();
    for (const auto& p : wide->particles()) {
        float speed = p.velocity.Magnitude();
        float angle = std::atan2(p.velocity.y, p.velocity.x) * 180.0f / 3.14159265f;
        EXPECT_GE(speed, 1 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        EXPECT_GE(angle, 60 - 1e-3f);
        EXPECT_LE(angle, 120 + 1e-3f);
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
}

TEST_F(Particles, EndAfterTheirLifetimeAndCanDestroyTheirObject) {
    Time::fixedStep = 0.1;
    ParticleBurst* b = AddBurst({0, 0});
    b->lifetimeMin = b->lifetimeMax = 0.35f;
    b->destroyWhenDone = true;
    Ref<GameObject> object(&b->gameObject());
    b->Play();
    Engine::Instance().Frame(0);  // Start only runs Update from this frame on
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(b->IsPlaying()) << i;
        Engine::Instance().Frame(0);
    }
    Engine::Instance().Frame(0);
    EXPECT_FALSE(object);
}

TEST_F(Particles, AreDrawnInSortingOrderWithTheSprites) {
    AddSprite(WhiteSquare(), {0, 0}, {2, 2}, {0, 0, 1, 1}, 0);
    ParticleBurst* b = AddBurst({0, 0});
    b->count = 1;
    b->speedMin = b->speedMax = 0;
    b->gravity = {0, 0};
    b->startSize = b->endSize = 1;
    b->startColor = b->endColor = {1, 0, 0, 1};
    b->sortingOrder = 1;
    b->Play();
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kRed, 20));   // a round dot of 40 pixels over the blue square
    EXPECT_TRUE(Near(118, 218, kBlue, 20));  // its corner region is not covered
    EXPECT_EQ(Renderer2D::Instance().lastFrame().particlesDrawn, 1);
    b->sortingOrder = -1;
    DrawFrame();
    EXPECT_TRUE(Near(100, 200, kBlue, 20));
}

}  // namespace
