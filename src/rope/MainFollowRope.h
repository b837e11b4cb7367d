#pragma once
// The older body-following script: the arm pieces and path points are placed by hand in the level, and the
// legs' timing is worked out when it starts; then the body travels as MainFollowRopeNew's does, without a
// scale change.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace DrawRope {

class MainFollowRope : public Platform::Component {
  public:
    Platform::Ref<Platform::GameObject> body;
    std::vector<Platform::Ref<Platform::Transform>> pos;
    std::vector<Platform::Ref<Platform::GameObject>> arm;
    Platform::Ref<Platform::GameObject> prefArm;  // read by nothing
    std::vector<Platform::Ref<Platform::GameObject>> objActive;
    std::vector<Platform::Ref<Platform::GameObject>> objDeactive;
    float timeToMove = 1.0f;   // seconds, the whole travel
    std::vector<float> range;  // worked out at start
    float t0 = 0.0f;

    void Start() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("body", body);
        f("pos", pos);
        f("arm", arm);
        f("prefArm", prefArm);
        f("objActive", objActive);
        f("objDeactive", objDeactive);
        f("timeToMove", timeToMove);
        f("t0", t0);
    }

    void Moving(size_t count, float t, Platform::Vector2 newPos);
    void Finish();
};

}  // namespace DrawRope
