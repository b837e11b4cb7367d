#pragma once
// A character on the skeletal runtime that walks (its walk animation, looping) and, once the round is won or
// lost, stops: its own tween is killed and it stands in its idle animation.

#include <string>

#include "platform/anim/SkeletalAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class DudeChallengeAnim : public Platform::Component {
  public:
    Platform::SkeletalAnimation* skeletonAnim = nullptr;  // found at start; nullptr when the object has none
    std::string att;                                      // attachment shown in `slot`; empty clears the slot
    std::string slot;                                     // empty: no attachment is changed
    std::string idle;                                     // animation names
    std::string walk;
    bool stop = false;  // the round ended and the character stopped

    void Start() override;
    void Update() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("att", att);
        f("slot", slot);
        f("idle", idle);
        f("walk", walk);
    }

  protected:
    // Stops it the first frame the round is won or lost.
    void StopWhenRoundEnds();
};

}  // namespace Assets::Larkspan::Script
