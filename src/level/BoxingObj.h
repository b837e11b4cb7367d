#pragma once
// A boxing glove on a spring: while the round is played, a hand that passes within `distance` in front of
// it makes it punch out to nextPos and back (0.2 s each way); it ignores the hand while a punch runs.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

// The way a glove punches or water spills.
enum class Direction : int { up = 0, down = 1, left = 2, right = 3 };

class BoxingObj : public Platform::Component {
  public:
    float distance = 0.0f;  // world units the glove looks ahead and punches
    Direction dir = Direction::up;
    Platform::Ref<Platform::GameObject> handBoxing;  // the glove; the component's own object when empty
    Platform::Vector2 nextPos{};                     // the glove's punch position (local); (0, 0): derived
    Platform::Ease ease = Platform::Tween::defaultEase;  // of the punch out
    Platform::Vector2 dirVt{};
    Platform::Vector2 originPos{};
    bool active = false;  // a punch is running

    void Start() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override;

    // The unit vector of a direction.
    static Platform::Vector2 DirectionVector(Direction d);

  private:
    Platform::GameObject* Glove() const;
    int handMask_ = 0;
};

}  // namespace Assets::Larkspan::Script
