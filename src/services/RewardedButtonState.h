#pragma once
// Sits on a button paid for with a rewarded video and shows its "not available" badge (and dims it) while
// rewarded videos cannot be had this run.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/gui/CanvasGroup.h"

namespace Assets::Larkspan::Script {

class RewardedButtonState : public Platform::Component {
  public:
    Platform::Ref<Platform::GameObject> notAvailable;  // the badge; shown while videos cannot be had
    // Optional: the badge shows only while this object is active (the hint's video icon: a free hint
    // needs no video).
    Platform::Ref<Platform::GameObject> whenActive;
    Platform::Ref<Platform::CanvasGroup> group;  // optional: faded to dimmedAlpha while the badge shows
    float dimmedAlpha = 0.5f;                    // 0..1

    // The badge's state from the facade, now.
    bool ShowsNotAvailable() const;
    void Refresh();

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Fields(Platform::FieldVisitor& f) override {
        f("notAvailable", notAvailable);
        f("whenActive", whenActive);
        f("group", group);
        f("dimmedAlpha", dimmedAlpha);
    }
};

}  // namespace Assets::Larkspan::Script
