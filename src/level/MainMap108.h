#pragma once
// A character that walks along a row of arm pieces, shrinking each piece behind it: it starts each time its
// object is switched on after the hand was let go on the reward (unless the round is lost).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class MainMap108 : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::GameObject>> listArm;  // the pieces, in walking order
    Platform::Ref<Platform::GameObject> body;  // the walker; the component's own object when empty
    float speed = 0.0f;                        // world units per second, above 0

    void OnEnable() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("listArm", listArm);
        f("body", body);
        f("speed", speed);
    }

  private:
    // Walks to piece i and shrinks it, then goes on with i + 1.
    void Walk(size_t i);
};

}  // namespace Assets::Larkspan::Script
