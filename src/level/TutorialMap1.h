#pragma once
// The second level's demonstration: the pointer slides along several guide lines one after the other, each
// growing behind it; after the last the lines empty and it starts again, until the round leaves play.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"
#include "platform/render/SpriteRenderer.h"

namespace Assets::Larkspan::Script {

class TutorialMap1 : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::SpriteRenderer>> sprLine;  // the lines in order
    Platform::Ref<Platform::SpriteRenderer> sprHand;
    std::vector<float> nextSize;                                  // full width of each line
    std::vector<Platform::Ref<Platform::Transform>> nextHandPos;  // the pointer's target along each line
    int mapIdTurnOn = 0;                                          // read from the store; not used further
    Platform::Vector2 lineSize{};

    void Start() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("sprLine", sprLine);
        f("sprHand", sprHand);
        f("nextSize", nextSize);
        f("nextHandPos", nextHandPos);
    }

  private:
    Platform::Routine Demonstrate(size_t i);
    void HandToFirstLine();
};

}  // namespace Assets::Larkspan::Script
