#pragma once
// Box barriers on named physics layers for the rope tests, each remembered as exact geometry.

#include <string>
#include <vector>

#include "Geometry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace RopeTest {

// The layers every rope test runs with.
inline void UseRopeLayers() {
    Platform::LayerMask::SetLayerNames({"Default", "Wall", "Enemy", "Block", "Reward"});
}

inline Platform::BoxCollider2D* AddBoxCollider(Platform::Vector2 centre, Platform::Vector2 size,
                                               const std::string& layer, const std::string& name = "wall") {
    Platform::GameObject* o = Platform::GameObject::Create(name);
    o->transform().SetPosition({centre.x, centre.y, 0.0f});
    o->SetLayer(Platform::LayerMask::NameToLayer(layer));
    auto* box = o->AddComponent<Platform::BoxCollider2D>();
    box->size = size;
    Platform::Physics2D::SyncTransforms();
    return box;
}

struct Barriers {
    std::vector<Box> boxes;
    Box Add(Platform::Vector2 centre, Platform::Vector2 size, const std::string& layer = "Wall") {
        AddBoxCollider(centre, size, layer);
        boxes.push_back(Box::Around(centre, size));
        return boxes.back();
    }
};

}  // namespace RopeTest
