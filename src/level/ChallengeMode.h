#pragma once
// A level's challenge layer: objects that switch on for the challenge, the clock sound, and a blocker on the
// arm's start point that switches on when the time runs out.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"

namespace Assets::Larkspan::Script {

class ChallengeMode : public Platform::Component {
  public:
    float timeOut = 0.0f;    // seconds until the blocker switches on; 0 becomes 5 at set-up
    float offerTime = 0.0f;  // seconds of the time offer; 0 becomes 3 at set-up
    int coin = 0;            // coins for the first win; 0 becomes 50 at set-up
    std::vector<Platform::Ref<Platform::GameObject>> objChallengeActive, objChallengeDeactive;
    std::vector<Platform::Ref<Platform::GameObject>> objChallengeActiveNoDelay, objChallengeDeactiveNoDelay;
    Platform::Ref<Platform::BoxCollider2D> coll;  // the blocker
    bool deactive = false;                        // the blocker's timer stopped: the hand reached the reward
    bool stopSound = false;                       // the clock sound was stopped this round
    Platform::RoutineHandle activeColl;           // the pending blocker timer

    void Update() override;
    void Fields(Platform::FieldVisitor& f) override;

    void SetupChallengeMode(float delay);
    void ActiveChallengeMode();
    void DeactiveChallengeMode();
    void WinChallengeMode();
};

}  // namespace Assets::Larkspan::Script
