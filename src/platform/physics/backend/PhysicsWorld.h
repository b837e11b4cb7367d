#pragma once
// The one Box2D world behind Physics2D: a static body per collider in the world, kept at its object's
// transform.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace Platform::PhysicsBackend {

// The world's record of one collider; fixtures point back to it through their user data.
struct ColliderBody {
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;         // nullptr until built
    Collider2D::Geometry geometry;  // the local shape as last built
    Vector2 position{};             // world transform as last synced
    float rotation = 0.0f;          // degrees
    Vector2 scale{1.0f, 1.0f};
    std::uint32_t serial = 0;  // order of entry into the world; breaks ties between equal hits
    size_t slot = 0;           // index in PhysicsWorld's list
    bool built = false;
};

class PhysicsWorld {
  public:
    // Created on first use and kept for the whole process (colliders may outlive any scope we could give it).
    static PhysicsWorld& Get();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ColliderBody* Add(Collider2D& collider);
    void Remove(ColliderBody* body);

    // Before every query: builds colliders that entered since, and follows transforms if any moved.
    void SyncForQuery() {
        if (!pending_.empty() || Transform::changeStamp() != seenStamp_) SyncSlow(false);
    }
    // Every frame and on request: also rebuilds colliders whose shape fields changed.
    void SyncAll() { SyncSlow(true); }

    b2World& world() { return world_; }
    size_t colliderCount() const { return bodies_.size(); }

  private:
    PhysicsWorld();
    void SyncSlow(bool shapes);
    void SyncOne(ColliderBody& b, bool shapes);
    void Build(ColliderBody& b);
    void FlushMoves();

    b2World world_;
    std::vector<ColliderBody*> bodies_;
    std::vector<ColliderBody*> pending_;  // entered, not built yet
    Collider2D::Geometry scratch_;
    std::uint64_t seenStamp_ = ~std::uint64_t{0};
    std::uint32_t nextSerial_ = 1;
    int movesSinceFlush_ = 0;
};

}  // namespace Platform::PhysicsBackend
