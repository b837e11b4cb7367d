#pragma once
// A cloud that fades in and out for ever: while it is thick (alpha at least 0.1) the reward objects are
// shown and the enemy objects hidden, while it is thin the reverse. When the round is lost or over it
// stops, fully shown (activeAfterPlay) or gone.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

class Smoke : public Platform::Component {
  public:
    float delayFirstTime = 0.0f;                                 // seconds before the first fade
    float delayEachLoop = 0.0f;                                  // seconds before every later fade
    float timeToFade = 0.0f;                                     // seconds one fade takes
    std::vector<Platform::Ref<Platform::GameObject>> objReward;  // shown while the cloud is thick
    std::vector<Platform::Ref<Platform::GameObject>> objEnemy;   // shown while it is thin
    Platform::Ref<Platform::SpriteRenderer> smoke;  // the cloud; the component's own sprite when empty
    bool activeAfterPlay = false;                   // the cloud stays shown after a loss or a win
    Platform::Color originColor{};
    Platform::Tween smokeFade;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Sets the alpha to a, waits `delay` seconds, fades to b over timeToFade (linear), then back.
    void Fade(float a, float b, float delay);
    // Shows the rewards and hides the enemies while the cloud's alpha is at least 0.1, else the reverse.
    void SwitchObjects();
};

}  // namespace Assets::Larkspan::Script
