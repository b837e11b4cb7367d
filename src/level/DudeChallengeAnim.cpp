/*
 * Starts the looping walk on track 0 and polls the round state each frame until a win or a loss
 * replaces it with idle. The stop flag lets that change happen once.
 */
#include "level/DudeChallengeAnim.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenAnimation.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(DudeChallengeAnim)

void DudeChallengeAnim::Start() {
    skeletonAnim = gameObject().GetComponent<Platform::SkeletalAnimation>();
    stop = false;
    if (!skeletonAnim) {
        LevelObjectKit::Inert(*this, "has no SkeletalAnimation");
        return;
    }
    skeletonAnim->SetAnimation(0, walk, true);
    if (slot.empty()) return;
    if (att.empty())
        skeletonAnim->ClearAttachment(slot);
    else
        skeletonAnim->SetAttachment(slot, att);
}

void DudeChallengeAnim::Update() {
    StopWhenRoundEnds();
}

void DudeChallengeAnim::StopWhenRoundEnds() {
    const GameState state = LevelObjectKit::State();
    // Other states, such as pause, leave the character walking.
    if (stop || (state != GameState::win && state != GameState::lose)) return;
    stop = true;
    // The tween moves the object and needs no skeleton, so it is killed before the skeleton is
    // checked.
    if (Platform::TweenAnimation* tween = gameObject().GetComponent<Platform::TweenAnimation>())
        tween->Kill();
    if (!skeletonAnim) return;
    skeletonAnim->SetAnimation(0, walk, false);
    skeletonAnim->SetAnimation(0, idle, true);
}

}  // namespace Assets::Larkspan::Script
