#pragma once
// The first level's demonstration: a pointer slides along a guide line while the line grows behind it, then
// both start again, until the round leaves play (the tutorial then goes for good). Never in a challenge.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"
#include "platform/render/SpriteRenderer.h"

namespace Assets::Larkspan::Script {

class TutorialMap0 : public Platform::Component {
  public:
    Platform::Ref<Platform::SpriteRenderer> sprLine;  // tiled or sliced, pivot at its start
    Platform::Ref<Platform::SpriteRenderer> sprHand;  // the pointer
    Platform::Ref<Platform::Transform> nextHandPos;   // where the pointer travels to
    int mapIdTurnOn = 0;                              // read from the store; not used further
    Platform::Vector2 lineSize{};                     // the line's width and height now
    float nextSize = 2.4f;                            // width at which the line is complete, world units

    void Start() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("sprLine", sprLine);
        f("sprHand", sprHand);
        f("nextHandPos", nextHandPos);
        f("nextSize", nextSize);
    }

    // The pointer's step of at most `most` towards `target`; it lands when at most that far (squared
    // distance at most most * most).
    static Platform::Vector2 StepTowards(Platform::Vector2 from, Platform::Vector2 target, float most);

  private:
    Platform::Routine Demonstrate();
};

}  // namespace Assets::Larkspan::Script
