/*
 * Registers the first tutorial to wake, keeps it while it lives, and hides the pointer at Start
 * and on each TurnOffHand.
 */
#include "level/TutorialMap2.h"

#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(TutorialMap2)

void TutorialMap2::Awake() {
    if (!instance_) instance_ = this;
}

void TutorialMap2::Start() {
    TurnOffHand();
}

void TutorialMap2::TurnOffHand() {
    if (Platform::GameObject* hand = sprHand.Get()) hand->SetActive(false);
}

}  // namespace Assets::Larkspan::Script
