/*
 * Runs an endless fade by letting each tween's completion start the opposite one, with every tween
 * update switching the reward and enemy objects to match the alpha. The end of the round breaks
 * the chain by killing the current tween.
 */
#include "level/Smoke.h"

#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Smoke)

void Smoke::Fields(Platform::FieldVisitor& f) {
    f("delayFirstTime", delayFirstTime);
    f("delayEachLoop", delayEachLoop);
    f("timeToFade", timeToFade);
    f("objReward", objReward);
    f("objEnemy", objEnemy);
    f("smoke", smoke);
    f("activeAfterPlay", activeAfterPlay);
}

void Smoke::Start() {
    if (!smoke) smoke = gameObject().GetComponent<Platform::SpriteRenderer>();
    if (!smoke) {
        LevelObjectKit::Inert(*this, "has no sprite to fade");
        return;
    }
    Platform::Log::Debug("=======>smoke:" + smoke->sprite);
    // Saved before the first fade alters the alpha; Update later takes the red, green and blue
    // from it.
    originColor = smoke->color;
    Fade(1.0f, 0.0f, delayFirstTime);
}

void Smoke::OnDestroy() {
    // The tween's callbacks hold a plain this, so it must not outlive the component.
    smokeFade.Kill();
}

void Smoke::SwitchObjects() {
    const bool thick = smoke && smoke->color.a >= 0.1f;
    LevelObjectKit::SetActiveAll(objReward, thick);
    LevelObjectKit::SetActiveAll(objEnemy, !thick);
}

// Swapping a and b on completion gives the cycle: 1 to 0 after delayFirstTime, 0 to 1 after
// delayEachLoop, then 1 to 0 again.
void Smoke::Fade(float a, float b, float delay) {
    Platform::SpriteRenderer* sprite = smoke.Get();
    if (!sprite) return;
    sprite->color.a = a;
    smokeFade = Platform::Tween::Fade(*sprite, b, timeToFade)
                    .SetDelay(delay)
                    .SetEase(Platform::Ease::Linear)
                    .OnUpdate([this] { SwitchObjects(); })
                    .OnComplete([this, a, b] { Fade(b, a, delayEachLoop); });
}

void Smoke::Update() {
    const GameState state = LevelObjectKit::State();
    if (state != GameState::lose && state != GameState::over) return;
    Platform::SpriteRenderer* sprite = smoke.Get();
    if (!sprite) return;
    // Killed before the colour is set, or the running fade would write over the final alpha. This
    // repeats on each frame of a finished round.
    smokeFade.Kill();
    Platform::Color c = originColor;
    c.a = activeAfterPlay ? 1.0f : 0.0f;
    sprite->color = c;
}

}  // namespace Assets::Larkspan::Script
