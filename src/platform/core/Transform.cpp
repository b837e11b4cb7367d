/*
 * Derives world position, rotation and scale by recursing up the parent chain on each read, and
 * turns world values back into local ones when they are set. No world value is cached, so a change
 * to an ancestor shows at once in its descendants. Changes bump one counter shared by all
 * transforms. Re-parenting also keeps the child lists, the scene's root list and the owners' scene
 * pointers in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Platform {
namespace {

constexpr float kDegToRad = static_cast<float>(std::numbers::pi / 180.0);

// Counter-clockwise for positive angles: (1, 0) turned by 90 degrees gives about (0, 1). Zero
// returns early, so unrotated points keep their exact floats.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

const std::shared_ptr<bool>& LifeFlagOf(const Transform* t) {
    return t->gameObject().LifeFlag();
}

// Scales, rotates, translates, then hands the result to the parent. With scale 2, rotation 90 and
// position (5, 0), local (1, 0) becomes (2, 0), (0, 2), then (5, 2).
Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 p{local.x * localScale_.x, local.y * localScale_.y};
    p = Rotate(p, localRotation_);
    p = {p.x + localPosition_.x, p.y + localPosition_.y};
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. An axis scaled to zero has no
// inverse and reads as 0 instead of dividing by zero.
Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Vector2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = {p.x - localPosition_.x, p.y - localPosition_.y};
    p = Rotate(p, -localRotation_);
    return {localScale_.x != 0.0f ? p.x / localScale_.x : 0.0f,
            localScale_.y != 0.0f ? p.y / localScale_.y : 0.0f};
}

// Subtracting the mapped origin cancels the translations but keeps rotation and scale, so the
// length can change.
Vector2 Transform::TransformVector(Vector2 local) const {
    Vector2 origin = TransformPoint({0.0f, 0.0f});
    return TransformPoint(local) - origin;
}

// Depth just adds up along the chain, untouched by scale or rotation: parent z 3 and local z 1
// give 4.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    Vector2 p = parent_->TransformPoint(localPosition_.XY());
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void Transform::SetPosition(Vector3 world) {
    ++changeStamp_;
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    Vector2 p = parent_->InverseTransformPoint(world.XY());
    localPosition_ = {p.x, p.y, world.z - parent_->position().z};
}

// Angles are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    ++changeStamp_;
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle
    ++changeStamp_;

    // Read before any link changes, because these values depend on the old parent chain.
    bool wasActive = owner_.activeInHierarchy();
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_) {
        parent_->DetachChild(this);
    } else if (owner_.scene_) {
        owner_.scene_->RemoveRoot(&owner_);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // A child lives in its parent's scene.
        Scene* scene = parent_->owner_.scene_;
        // Each object holds its own scene pointer, so the whole subtree is walked, with a stack
        // instead of recursion.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->owner_.scene_ = scene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    } else if (owner_.scene_) {
        owner_.scene_->AddRoot(&owner_);
    }

    // Solved against the new parent, which is already linked. Scale is divided out per axis: world
    // scale 2 under a parent scaled 4 gives local 0.5.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale_ = worldScale;
        }
    }
    // A child of a dying object dies with it; freeing the parent must not leave it dangling.
    if (parent_ && parent_->owner_.destroyPending() && !owner_.destroyPending()) GameObject::Destroy(&owner_);
    bool nowActive = owner_.activeInHierarchy();
    if (wasActive != nowActive) owner_.PropagateActivation(nowActive);
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    // The `<=` lets a trailing slash produce one last empty part, so "a/" looks for a child of "a"
    // with an empty name. Each step follows the first live match and never backs up to try a
    // sibling of the same name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name() == part && !c->owner_.destroyPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

void Transform::SetAsLastSibling() {
    if (!parent_ || parent_->children_.back() == this) return;
    parent_->DetachChild(this);
    parent_->children_.push_back(this);
    ++changeStamp_;
}

int Transform::GetSiblingIndex() const {
    // Roots have no parent list, so their index comes from the scene's root list, or is 0 without
    // a scene.
    if (!parent_) {
        if (!owner_.scene_) return 0;
        auto& roots = owner_.scene_->rootObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace Platform
