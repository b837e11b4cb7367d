/*
 * Plays a fading sine wobble on a pressed object. Play runs a tween whose value is the elapsed
 * time, and AngleAt turns that time into an offset from the rest angle. Shake leads the scene's
 * buttons into the same path.
 */
#include "ui/LockedPress.h"

#include <cmath>
#include <iterator>
#include <unordered_map>

#include "audio/SoundMusicController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(LockedPress)
LONGARM_ACTION(LockedPress, Shake)

float LockedPress::AngleAt(float seconds) {
    if (seconds <= 0.0f || seconds >= kSeconds) return 0.0f;
    const float t = seconds / kSeconds;
    constexpr float kTwoPi = 6.2831853f;
    // At t = 1/12 the sine is 1 and the fade 11/12, giving 8.25 degrees. The fade reaches 0 at the
    // end, so the object settles without a jump.
    return kDegrees * std::sin(kTwoPi * kSwings * t) * (1.0f - t);
}

void LockedPress::Shake() {
    Play(transform());
}

void LockedPress::Play(Platform::Transform& target) {
    // A wobble under way ends at rest first (the object's other tweens go on).
    static std::unordered_map<const Platform::Transform*, Platform::Tween> wobbles;
    // Entries of finished wobbles are dropped at each press, which keeps the map from growing.
    for (auto it = wobbles.begin(); it != wobbles.end();)
        it = it->second.IsActive() ? std::next(it) : wobbles.erase(it);
    // This must come before the rest angle is read. An object caught at 8.25 degrees would
    // otherwise take that tilt as its rest and stay crooked.
    if (auto it = wobbles.find(&target); it != wobbles.end()) it->second.Kill(true);
    const float rest = target.localRotation();
    Platform::Transform* t = &target;
    // The tween runs the clock of the wobble: 0 to kSeconds, linearly.
    wobbles[&target] = Platform::Tween::To([] { return 0.0f; },
                                           [t, rest](float s) { t->SetLocalRotation(rest + AngleAt(s)); },
                                           kSeconds, kSeconds, &target.gameObject())
                           .SetEase(Platform::Ease::Linear);
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundLocked();
}

}  // namespace Assets::Larkspan::Script
