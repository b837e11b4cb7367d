#pragma once
// An enemy's reaction when it catches the thief: an object under the enemy that the enemy's on-lose list
// (objActive) switches on. It puts the enemy in its caught pose (awake, angry, barking, alarmed), stops
// its patrol and walk, shakes it briefly and may flash it; its own sprite (a "!" mark) pops in.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace Assets::Larkspan::Script {

class EnemyReaction : public Platform::Component {
  public:
    std::string pose;            // the enemy's sprite while it reacts; empty keeps its sprite
    float shakeSeconds = 0.45f;  // game time; 0: no shake
    float shakeAmount = 0.06f;   // world units of the first swing sideways
    int flashes = 0;             // times the enemy flashes to flashColor and back; 0: none
    float flashSeconds = 0.6f;   // game time of all the flashes
    Platform::Color flashColor{1.0f, 0.45f, 0.5f, 1.0f};
    float popSeconds = 0.15f;  // the mark grows from nothing

    void OnEnable() override;
    void Fields(Platform::FieldVisitor& f) override;

    // The sideways offset of the shake `seconds` after it began (0 outside it).
    float ShakeAt(float seconds) const;
};

}  // namespace Assets::Larkspan::Script
