#pragma once
// A level object that can end a level (the reward, an enemy or hazard): its one-line remark, the objects it
// switches when it reacts, and an optional reaction sound. The rope hands it to the level flow on a contact.

#include <string>
#include <vector>

#include "level/TextResult.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class InteractableObjController : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::GameObject>> objActive;  // switched on when it reacts; empty skipped
    std::vector<Platform::Ref<Platform::GameObject>> objDeactive;  // switched off when it reacts
    std::string soundInteract;                 // reaction sound asset; dropped for rewards and enemies
    std::string txtResult;                     // the remark in the result pop-up; also its localization term
    TextResult textResult = TextResult::none;  // preset that fills an empty txtResult when the level loads

    void Awake() override;
    void Start() override;
    void Fields(Platform::FieldVisitor& f) override;

    // The object reacts: its sound (none for rewards and enemies), then its on and off lists.
    void ActiveObj();
};

}  // namespace Assets::Larkspan::Script
