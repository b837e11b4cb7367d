#pragma once
// Fades a whole panel and switches its pointer hits and buttons on and off, for every object below it.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Platform {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;               // multiplies the alpha of every graphic below, 0..1
    bool interactable = true;         // false: buttons below act as disabled
    bool blocksRaycasts = true;       // false: graphics below are not hit by the pointer
    bool ignoreParentGroups = false;  // groups above this one have no effect below it

    // The combined effect of the enabled groups on `object` and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);

    void Fields(FieldVisitor& f) override {
        f("alpha", alpha);
        f("interactable", interactable);
        f("blocksRaycasts", blocksRaycasts);
        f("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace Platform
