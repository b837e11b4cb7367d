/*
 * Loops a pointer-and-line demonstration in a coroutine, while Update watches the game state and
 * switches the object off once play ends. Start checks the references and puts line and pointer in
 * their first position before the loop begins.
 */
#include "level/TutorialMap0.h"

#include "level/GameplayController.h"
#include "level/LevelObjectKit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;

LONGARM_COMPONENT(TutorialMap0)

Vector2 TutorialMap0::StepTowards(Vector2 from, Vector2 target, float most) {
    const Vector2 d = target - from;
    // Also covers a zero distance, so the division below never meets a zero length. From (0, 0)
    // towards (3, 4) with most 1, the length is 5 and the step lands on (0.6, 0.8).
    if (d.SqrMagnitude() <= most * most) return target;
    return from + d * (most / d.Magnitude());
}

void TutorialMap0::Start() {
    if (GameplayController::instance && GameplayController::instance->challengeMode) {
        gameObject().SetActive(false);
        return;
    }
    if (!ActionHelper::IsIOS) mapIdTurnOn = VariableController::Tutorial_0_Android_MapIdOn();
    if (!sprLine || !sprHand || !nextHandPos) {
        LevelObjectKit::Inert(*this, "lacks its line, pointer or target");
        return;
    }
    lineSize = {0.0f, sprLine->size.y};
    sprLine->size = lineSize;
    sprHand->transform().SetPosition(sprLine->transform().position());
    StartRoutine(Demonstrate());
}

Platform::Routine TutorialMap0::Demonstrate() {
    for (;;) {
        // Width sets the length of a pass, not the pointer's arrival: 2.4 at 0.04 a step is about
        // 60 steps, or at least 1.2 seconds.
        while (lineSize.x < nextSize) {
            co_await Platform::WaitForSeconds{0.02f};
            // Checked again after each wait, as the objects may have gone while the coroutine was
            // suspended.
            if (!sprLine || !sprHand || !nextHandPos) co_return;
            Platform::Transform& hand = sprHand->transform();
            const Vector2 at = StepTowards(hand.position().XY(), nextHandPos->position().XY(), 0.04f);
            hand.SetPosition({at.x, at.y, hand.position().z});
            // Grows by the same 0.04 the pointer may move, so the two keep pace until the pointer
            // lands.
            lineSize = {lineSize.x + 0.04f, sprLine->size.y};
            sprLine->size = lineSize;
        }
        co_await Platform::WaitForSeconds{0.5f};
        if (!sprLine || !sprHand) co_return;
        sprHand->transform().SetPosition(sprLine->transform().position());
        lineSize = {0.0f, sprLine->size.y};
        sprLine->size = lineSize;
    }
}

void TutorialMap0::Update() {
    if (LevelObjectKit::State() != GameState::play) gameObject().SetActive(false);
}

}  // namespace Assets::Larkspan::Script
