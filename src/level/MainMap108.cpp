/*
 * Chains tweens into a walk: every leg moves the walker and shrinks its piece over the same time,
 * and the end of the shrink starts the next leg. The index carried by the callback is the walk's
 * one piece of state.
 */
#include "level/MainMap108.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(MainMap108)

void MainMap108::OnEnable() {
    if (LevelObjectKit::State() == GameState::lose || !LevelObjectKit::RewardTaken()) return;
    // Written as a negation so that NaN is turned away along with zero and negative speeds.
    if (!(speed > 0.0f)) {
        LevelObjectKit::Inert(*this, "has no walking speed above 0");
        return;
    }
    Walk(0);
}

void MainMap108::Walk(size_t i) {
    while (i < listArm.size() && !listArm[i]) ++i;  // a missing piece is passed over
    if (i >= listArm.size()) return;
    Platform::GameObject* walker = body ? body.Get() : &gameObject();
    Platform::Transform& piece = listArm[i]->transform();
    const Platform::Vector3 from = walker->transform().position();
    // The walker keeps its own z, so its depth does not change with the piece's.
    const Platform::Vector3 to{piece.position().x, piece.position().y, from.z};
    // A gap of 3 units at speed 2 takes 1.5 seconds.
    const float time = Platform::Vector2::Distance(from.XY(), to.XY()) / speed;
    Platform::Tween::Move(walker->transform(), to, time).SetEase(Platform::Ease::Linear);
    Platform::Tween::ScaleX(piece, 0.0f, time).SetEase(Platform::Ease::Linear).OnComplete([this, i] {
        Walk(i + 1);
    });
}

}  // namespace Assets::Larkspan::Script
