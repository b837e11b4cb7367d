#pragma once
// Box barriers on named physics layers for the rope tests, each remembered as exact geometry.

#include <string>
#include <vector>

#include "Geometry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace RopeTest {

// The layers every rope test runs with.
inline void UseRopeLayers() {
    Platform::LayerMask::SetLayerNames({"Default", "Wall", "Enemy", "Block", "Reward", "Hand"});
}

// Loads a scene file of tests/rope/fixtures additively; false (with the loader's log line) when it fails.
inline bool LoadFixture(const std::string& file) {
    return Platform::SceneManager::LoadSceneFromFile(
        std::string(LONGARM_SOURCE_DIR) + "/tests/rope/fixtures/" + file, Platform::LoadSceneMode::Additive);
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
    // The box colliders of the loaded scene `sceneName`, as exact geometry (unrotated boxes).
    void CollectFrom(const std::string& sceneName) {
        Platform::Scene* scene = Platform::SceneManager::GetSceneByName(sceneName);
        if (!scene) return;
        for (Platform::GameObject* o : scene->rootObjects())
            if (auto* box = o->GetComponent<Platform::BoxCollider2D>()) {
                Platform::Vector3 s = o->transform().lossyScale();
                boxes.push_back(Box::Around(o->transform().TransformPoint(box->offset),
                                            {box->size.x * s.x, box->size.y * s.y}));
            }
    }
    Box Add(Platform::Vector2 centre, Platform::Vector2 size, const std::string& layer = "Wall") {
        AddBoxCollider(centre, size, layer);
        boxes.push_back(Box::Around(centre, size));
        return boxes.back();
    }
};

}  // namespace RopeTest
