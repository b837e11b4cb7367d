/*
 * Takes the skeletal animation from its own object in Awake and starts the idle loop in Start,
 * which does nothing when there is none.
 */
#include "ui/SetupAnimationCanvas.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(SetupAnimationCanvas)

void SetupAnimationCanvas::Awake() {
    skeletonAnimation.Reset(gameObject().GetComponent<Platform::SkeletalUiAnimation>());
}

void SetupAnimationCanvas::Start() {
    if (Platform::SkeletalUiAnimation* anim = skeletonAnimation.Get()) anim->SetAnimation(0, "Idle_1", true);
}

}  // namespace Assets::Larkspan::Script
