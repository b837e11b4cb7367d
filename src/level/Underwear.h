#pragma once
// Objects that change once the reward is taken: as soon as the hand is let go on the reward (and the round
// is not lost) the objActive list is switched on and the objDeactive list off.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class Underwear : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::GameObject>> objActive;
    std::vector<Platform::Ref<Platform::GameObject>> objDeactive;

    void Update() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("objActive", objActive);
        f("objDeactive", objDeactive);
    }
};

}  // namespace Assets::Larkspan::Script
