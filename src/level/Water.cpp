/*
 * Casts a ray at the Hand layer on each Update and shows the water when it hits during a loss,
 * then disables itself. Start has to come first, as it builds the layer mask.
 */
#include "level/Water.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Water)

void Water::Start() {
    vtDir = BoxingObj::DirectionVector(dir) * distance;
    handMask_ = Platform::LayerMask::GetMask({"Hand"});
    if (!sprWater) {
        LevelObjectKit::Inert(*this, "has no water to spill (sprWater)");
        SetEnabled(false);
        return;
    }
    sprWater->SetActive(false);
}

void Water::Update() {
    const Platform::Vector2 from = transform().position().XY();
    const Platform::RaycastHit2D hit =
        Platform::Physics2D::Raycast(from, BoxingObj::DirectionVector(dir), distance, handMask_);
    // Hit and loss must coincide: a hand that left the ray before the loss spills nothing.
    if (!hit.collider || LevelObjectKit::State() != GameState::lose) return;
    if (Platform::GameObject* water = sprWater.Get()) water->SetActive(true);
    SetEnabled(false);
}

}  // namespace Assets::Larkspan::Script
