/*
 * Plays the whole reaction from OnEnable, so switching the object on is what triggers it. The
 * parent is the enemy: its movement is stopped first, then pose, shake and flash act on it through
 * tweens tied to its body, while the pop scales this object itself. Without a parent nothing
 * happens.
 */
#include "level/EnemyReaction.h"

#include <cmath>

#include "level/WalkCycle.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(EnemyReaction)

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr int kShakeSwings = 4;
}  // namespace

void EnemyReaction::Fields(Platform::FieldVisitor& f) {
    f("pose", pose);
    f("shakeSeconds", shakeSeconds);
    f("shakeAmount", shakeAmount);
    f("flashes", flashes);
    f("flashSeconds", flashSeconds);
    f("flashColor", flashColor);
    f("popSeconds", popSeconds);
}

// A sine of four full swings that fades linearly to nothing. With the defaults the first peak
// comes at 1/16 of the time, about 0.028 s: 0.06 * 1 * 15/16 = 0.056 units.
float EnemyReaction::ShakeAt(float seconds) const {
    if (shakeSeconds <= 0.0f || seconds <= 0.0f || seconds >= shakeSeconds) return 0.0f;
    const float t = seconds / shakeSeconds;
    return shakeAmount * std::sin(kTwoPi * kShakeSwings * t) * (1.0f - t);
}

void EnemyReaction::OnEnable() {
    Platform::Transform* enemy = transform().parent();
    if (!enemy) return;
    Platform::GameObject& body = enemy->gameObject();
    // Caught: the patrol stops where it is and the walk with it.
    Platform::Tween::Kill(*enemy);
    if (auto* walk = body.GetComponent<WalkCycle>()) walk->SetEnabled(false);
    auto* sprite = body.GetComponent<Platform::SpriteRenderer>();
    if (sprite && !pose.empty()) sprite->sprite = pose;
    if (shakeSeconds > 0.0f) {
        // Read after the patrol tween is killed, so the enemy shakes about the spot where it
        // stopped. ShakeAt gives 0 at the end, which puts it back there exactly.
        const Platform::Vector3 rest = enemy->localPosition();
        const EnemyReaction* self = this;
        // The value runs linearly from 0 to shakeSeconds in shakeSeconds, so s is the time
        // elapsed.
        Platform::Tween::To([] { return 0.0f; },
                            [enemy, rest, self](float s) {
                                enemy->SetLocalPosition({rest.x + self->ShakeAt(s), rest.y, rest.z});
                            },
                            shakeSeconds, shakeSeconds, &body)
            .SetEase(Platform::Ease::Linear);
    }
    if (sprite && flashes > 0 && flashSeconds > 0.0f) {
        const Platform::Color base = sprite->color, to = flashColor;
        const int n = flashes;
        // Here t runs from 0 to 1 over all the flashes. With n = 2, k peaks at t = 0.25 and 0.75
        // and is 0 at 0, 0.5 and 1, so the sprite ends in its own colour.
        Platform::Tween::To([] { return 0.0f; },
                            [sprite, base, to, n](float t) {
                                const float k =
                                    0.5f - 0.5f * std::cos(kTwoPi * n * t);  // 0 -> 1 -> 0, n times
                                sprite->color = {base.r + (to.r - base.r) * k, base.g + (to.g - base.g) * k,
                                                 base.b + (to.b - base.b) * k, base.a + (to.a - base.a) * k};
                            },
                            1.0f, flashSeconds, &body)
            .SetEase(Platform::Ease::Linear);
    }
    if (popSeconds > 0.0f) {
        transform().SetLocalScale({0.0f, 0.0f, 1.0f});
        // OutBack carries the scale a little past 1 before it settles.
        Platform::Tween::Scale(transform(), 1.0f, popSeconds).SetEase(Platform::Ease::OutBack);
    }
}

}  // namespace Assets::Larkspan::Script
