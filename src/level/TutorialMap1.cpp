/*
 * Runs the pointer demonstration as a chain of coroutines. Start checks the scene's lists, puts
 * the pointer on the first line and empties the lines; each Demonstrate(i) then fills one line and
 * starts the next, or after the last begins again at 0. The chain shares lineSize, so a second one
 * running beside it would disturb the widths.
 */
#include "level/TutorialMap1.h"

#include "level/GameplayController.h"
#include "level/LevelObjectKit.h"
#include "level/TutorialMap0.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;

LONGARM_COMPONENT(TutorialMap1)

void TutorialMap1::HandToFirstLine() {
    if (Platform::SpriteRenderer* first = sprLine.empty() ? nullptr : sprLine[0].Get())
        sprHand->transform().SetPosition(first->transform().position());
}

void TutorialMap1::Start() {
    if (GameplayController::instance && GameplayController::instance->challengeMode) {
        gameObject().SetActive(false);
        return;
    }
    if (!ActionHelper::IsIOS) mapIdTurnOn = VariableController::Tutorial_1_Android_MapIdOn();
    // The three lists are parallel, indexed by line. Extra widths or targets do no harm, but a
    // shorter list would be read past its end in Demonstrate.
    bool complete = sprHand && !sprLine.empty() && nextSize.size() >= sprLine.size() &&
                    nextHandPos.size() >= sprLine.size();
    for (size_t i = 0; complete && i < sprLine.size(); ++i) complete = sprLine[i] && nextHandPos[i];
    if (!complete) {
        LevelObjectKit::Inert(*this, "lacks a line, its width or target, or the pointer");
        return;
    }
    HandToFirstLine();
    for (auto& line : sprLine) {
        lineSize = {0.0f, line->size.y};
        line->size = lineSize;
    }
    StartRoutine(Demonstrate(0));
}

Platform::Routine TutorialMap1::Demonstrate(size_t i) {
    // Each wait adds 0.048 to the width, so the end can overshoot by less than one step: a
    // nextSize of 0.1 is passed at 0.144, after three steps.
    while (lineSize.x < nextSize[i]) {
        co_await Platform::WaitForSeconds{0.02f};
        // Fetched and checked again after each wait, since the scene objects may be gone by then.
        Platform::SpriteRenderer* line = sprLine[i].Get();
        if (!line || !sprHand || !nextHandPos[i]) co_return;
        Platform::Transform& hand = sprHand->transform();
        const Vector2 at =
            TutorialMap0::StepTowards(hand.position().XY(), nextHandPos[i]->position().XY(), 0.051f);
        hand.SetPosition({at.x, at.y, hand.position().z});
        lineSize = {line->size.x + 0.048f, line->size.y};
        line->size = lineSize;
    }
    // The next Demonstrate tests lineSize before it touches its own line; a width left over here
    // could make it skip that line.
    lineSize.x = 0.0f;
    if (i + 1 < sprLine.size()) {
        StartRoutine(Demonstrate(i + 1));
        co_return;
    }
    co_await Platform::WaitForSeconds{0.5f};
    if (!sprHand) co_return;
    HandToFirstLine();
    // Every line back to width 0 and the last line's height (lineSize holds it).
    for (auto& line : sprLine)
        if (line) line->size = lineSize;
    StartRoutine(Demonstrate(0));
}

void TutorialMap1::Update() {
    if (LevelObjectKit::State() != GameState::play) gameObject().SetActive(false);
}

}  // namespace Assets::Larkspan::Script
