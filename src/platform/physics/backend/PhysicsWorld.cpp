/*
 * Mirrors colliders into one Box2D world so that queries can run against it. Add only records a
 * collider; the Box2D body appears at the next sync, run by a frame hook or by SyncForQuery. A
 * sync compares the transform, and on a full pass the geometry too, with the values last stored in
 * the record, then rebuilds the body, moves it or leaves it alone. Moves and builds are counted so
 * that the broad phase's queue can be flushed.
 */
#include "platform/physics/backend/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/backend/ShapeBuilder.h"

namespace Platform::PhysicsBackend {
namespace {

constexpr float kDegToRad = static_cast<float>(std::numbers::pi / 180.0);
// Objects farther out than this are left out of the world (Box2D's float tree would lose precision).
constexpr float kWorldLimit = 1.0e6f;
// Moved proxies queue up in Box2D's broad phase until a step; flush after this many moves.
constexpr int kMaxQueuedMoves = 256;

// Only x and y count, since z never reaches Box2D. The limit itself is already out: 1.0e6 fails,
// 999999 passes.
bool Usable(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kWorldLimit &&
           std::fabs(v.y) < kWorldLimit;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, 0.0f)) {
    world_.SetAllowSleeping(false);
    world_.SetContinuousPhysics(false);
    bodies_.reserve(256);
    pending_.reserve(64);
    // After Update and the movers (routines, tweens), before LateUpdate.
    Engine::Instance().AddFrameHook([this] { SyncAll(); }, 1000);
}

ColliderBody* PhysicsWorld::Add(Collider2D& collider) {
    auto* b = new ColliderBody();
    b->collider = &collider;
    b->serial = nextSerial_++;
    b->slot = bodies_.size();
    bodies_.push_back(b);
    pending_.push_back(b);
    return b;
}

// The last record takes the freed slot, so removal needs no search of bodies_, but the list's
// order changes; serial keeps the order of entry. The record must leave pending_ too, or the next
// sync would use it after the delete.
void PhysicsWorld::Remove(ColliderBody* b) {
    if (!b) return;
    if (b->body) world_.DestroyBody(b->body);
    ColliderBody* last = bodies_.back();
    bodies_[b->slot] = last;
    last->slot = b->slot;
    bodies_.pop_back();
    pending_.erase(std::remove(pending_.begin(), pending_.end(), b), pending_.end());
    delete b;
}

void PhysicsWorld::SyncSlow(bool shapes) {
    seenStamp_ = Transform::changeStamp();
    for (ColliderBody* b : pending_) SyncOne(*b, true);
    pending_.clear();
    // Records just built from pending_ are visited again here, normally finding nothing changed.
    for (ColliderBody* b : bodies_) SyncOne(*b, shapes);
    if (shapes || movesSinceFlush_ > kMaxQueuedMoves) FlushMoves();
}

void PhysicsWorld::SyncOne(ColliderBody& b, bool shapes) {
    const Transform& t = b.collider->transform();
    Vector3 p = t.position();
    float rot = t.rotation();
    Vector3 s = t.lossyScale();
    if (!Usable(p) || !std::isfinite(rot) || !Usable(s)) {
        if (b.body) {
            Log::Warn("Physics2D: collider on '" + b.collider->gameObject().name() +
                      "' has a non-finite or far-out transform; it is left out of queries");
            world_.DestroyBody(b.body);
            b.body = nullptr;
        }
        b.built = false;  // rebuilt once the transform is usable again
        return;
    }
    // Scale is baked into the fixtures' vertices, so a change of scale needs a rebuild, while
    // position and rotation can be set on the existing body.
    bool rebuild = !b.built || s.x != b.scale.x || s.y != b.scale.y;
    if (shapes) {
        b.collider->GetGeometry(scratch_);
        if (!(scratch_ == b.geometry)) {
            // After the swap the record holds the new geometry and scratch_ the old one, to be
            // overwritten by the next GetGeometry.
            std::swap(scratch_, b.geometry);
            rebuild = true;
        }
    }
    if (rebuild) {
        b.position = p.XY();
        b.rotation = rot;
        b.scale = s.XY();
        Build(b);
        return;
    }
    if (p.x != b.position.x || p.y != b.position.y || rot != b.rotation) {
        b.position = p.XY();
        b.rotation = rot;
        // The body exists here: built is set only after CreateBody and cleared whenever the body
        // is dropped.
        b.body->SetTransform(b2Vec2(p.x, p.y), rot * kDegToRad);
        ++movesSinceFlush_;
    }
}

void PhysicsWorld::Build(ColliderBody& b) {
    if (b.body) world_.DestroyBody(b.body);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(b.position.x, b.position.y);
    def.angle = b.rotation * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
    b.body = world_.CreateBody(&def);
    AddFixtures(*b.body, b.geometry, b.scale, reinterpret_cast<std::uintptr_t>(&b));
    // Set even if AddFixtures added nothing, so a degenerate shape is not retried until its scale
    // or geometry changes.
    b.built = true;
    ++movesSinceFlush_;
}

void PhysicsWorld::FlushMoves() {
    if (movesSinceFlush_ == 0) return;
    // A zero-length step empties the broad phase's move queue; static bodies make no contacts.
    world_.Step(0.0f, 0, 0);
    movesSinceFlush_ = 0;
}

}  // namespace Platform::PhysicsBackend
