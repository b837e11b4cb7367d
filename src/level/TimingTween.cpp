/*
 * Lengthens a sibling TweenAnimation once, at start, then replays it with the new times.
 */
#include "level/TimingTween.h"

#include "level/GameplayController.h"
#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenAnimation.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(TimingTween)

void TimingTween::Start() {
    Platform::TweenAnimation* tween = gameObject().GetComponent<Platform::TweenAnimation>();
    if (!tween) {
        LevelObjectKit::Inert(*this, "has no TweenAnimation to stretch");
        return;
    }
    // Without a gameplay controller nothing is added, but the tween still restarts.
    const float extra =
        GameplayController::instance ? GameplayController::instance->delayTimeChallenge : 0.0f;
    tween->Pause();
    // The extra is added, not multiplied: 2 seconds with 1.5 extra become 3.5. A time of zero
    // stays zero.
    if (tween->duration != 0.0f && scaleDuration) tween->duration += extra;
    if (tween->delay != 0.0f && scaleDelay) tween->delay += extra;
    tween->Restart();
}

}  // namespace Assets::Larkspan::Script
