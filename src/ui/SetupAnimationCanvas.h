#pragma once
// Starts the skeletal animation of a canvas object (the game logo) looping when the object starts.

#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class SetupAnimationCanvas : public Platform::Component {
  public:
    // The skeletal interface animation on this object, taken when the component is created.
    Platform::Ref<Platform::SkeletalUiAnimation> skeletonAnimation;

    void Awake() override;
    // Plays "Idle_1" on track 0, looping.
    void Start() override;
};

}  // namespace Assets::Larkspan::Script
