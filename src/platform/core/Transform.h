#pragma once
// Position, rotation about z and scale of a scene object, relative to its parent; world values are derived.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace Platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values (relative to the parent; world values for a root).
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        ++changeStamp_;
    }
    float localRotation() const { return localRotation_; }  // degrees about z, counter-clockwise
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        ++changeStamp_;
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        ++changeStamp_;
    }

    // World values, through the parent chain.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;  // world degrees about z
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    // Maps a point from this transform's local space to world space and back.
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    // Maps a direction (no translation) to world space.
    Vector2 TransformVector(Vector2 local) const;

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    // Moves this transform to the end of its parent's children (drawn last, laid out last); roots stay.
    void SetAsLastSibling();
    Transform* root();

    // Grows with every change of any transform (local values or parent); caches such as the physics
    // sync compare it to skip work when nothing moved.
    static std::uint64_t changeStamp() { return changeStamp_; }

  private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* child);

    static inline std::uint64_t changeStamp_ = 0;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

// Ref<Transform> watches the owning object's life flag.
const std::shared_ptr<bool>& LifeFlagOf(const Transform* t);

}  // namespace Platform
