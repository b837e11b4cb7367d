#pragma once
// Water that spills when the level is lost with the hand in front of it: a ray of `distance` from the
// object along `dir` looks for the hand; on a loss with the hand in it the water is shown, once.

#include "level/BoxingObj.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace Assets::Larkspan::Script {

class Water : public Platform::Component {
  public:
    Platform::Ref<Platform::GameObject> sprWater;  // the spilt water, hidden until it spills
    Direction dir = Direction::up;
    float distance = 0.0f;  // world units the water reaches
    Platform::Vector2 vtDir{};

    void Start() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("sprWater", sprWater);
        f("dir", dir);
        f("distance", distance);
    }

  private:
    int handMask_ = 0;
};

}  // namespace Assets::Larkspan::Script
