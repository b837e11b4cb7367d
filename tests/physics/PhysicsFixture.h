#pragma once
// Shared fixture of the physics tests: a fresh engine per test and one-line collider objects.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace PhysicsTest {

using namespace Platform;

// Casts stop within Box2D's shape-cast tolerance (0.0025 units) of the contact; expected distances and
// points below are exact geometry, compared within this.
inline constexpr float kCastTol = 0.003f;
// Ray casts and distance queries are exact up to float rounding.
inline constexpr float kExactTol = 1e-4f;

class PhysicsTestBase : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }

    template <class T>
    T* Make(const std::string& name, Vector2 pos, float rotation = 0.0f, Vector2 scale = {1.0f, 1.0f},
            int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(pos);
        o->transform().SetLocalRotation(rotation);
        o->transform().SetLocalScale({scale.x, scale.y, 1.0f});
        o->SetLayer(layer);
        return o->AddComponent<T>();
    }
    CircleCollider2D* Circle(Vector2 pos, float radius, int layer = 0) {
        auto* c = Make<CircleCollider2D>("circle", pos, 0.0f, {1, 1}, layer);
        c->radius = radius;
        return c;
    }
    BoxCollider2D* Box(Vector2 pos, Vector2 size, float rotation = 0.0f, int layer = 0) {
        auto* b = Make<BoxCollider2D>("box", pos, rotation, {1, 1}, layer);
        b->size = size;
        return b;
    }
};

}  // namespace PhysicsTest
