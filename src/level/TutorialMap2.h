#pragma once
// A level's pointer image to the hint; the first hint of the level switches it off. Registered as the one
// instance while its level scene lives.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class TutorialMap2 : public Platform::Component {
  public:
    // The registered tutorial, or nullptr (also once its level scene is gone).
    static TutorialMap2* Instance() { return instance_.Get(); }

    Platform::Ref<Platform::GameObject> sprHand;  // the pointer image

    void Awake() override;
    void Start() override;
    void Fields(Platform::FieldVisitor& f) override { f("sprHand", sprHand); }

    void TurnOffHand();

  private:
    static inline Platform::Ref<TutorialMap2> instance_;
};

}  // namespace Assets::Larkspan::Script
