#pragma once
// Stretches the object's authored tween by the level flow's extra time (delayTimeChallenge): its duration,
// its delay, or both, as set; it then runs again from its start.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class TimingTween : public Platform::Component {
  public:
    bool scaleDuration = false;
    bool scaleDelay = false;

    void Start() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("scaleDuration", scaleDuration);
        f("scaleDelay", scaleDelay);
    }
};

}  // namespace Assets::Larkspan::Script
