/*
 * Switches a level's challenge objects, starts the clock sound and runs the timer that puts the
 * blocker in place. DeactiveChallengeMode belongs before ActiveChallengeMode in a round, because
 * it resets the flags and would stop a timer already started. Update watches the controller's
 * state to end the timer and the sound.
 */
#include "level/ChallengeMode.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "telemetry/Cloud_Analytics.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(ChallengeMode)

namespace {
void SetAll(std::vector<Platform::Ref<Platform::GameObject>>& list, bool on) {
    for (auto& o : list)
        if (Platform::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void ChallengeMode::Fields(Platform::FieldVisitor& f) {
    f("timeOut", timeOut);
    f("offerTime", offerTime);
    f("coin", coin);
    f("objChallengeActive", objChallengeActive);
    f("objChallengeDeactive", objChallengeDeactive);
    f("objChallengeActiveNoDelay", objChallengeActiveNoDelay);
    f("objChallengeDeactiveNoDelay", objChallengeDeactiveNoDelay);
    f("coll", coll);
}

void ChallengeMode::SetupChallengeMode(float delay) {
    // The NoDelay lists switch at once; the other two wait `delay` seconds in the routine below.
    SetAll(objChallengeDeactiveNoDelay, false);
    SetAll(objChallengeActiveNoDelay, true);
    StartRoutine(ActionHelper::StartAction(
        [this] {
            SetAll(objChallengeDeactive, false);
            SetAll(objChallengeActive, true);
        },
        delay, false));
    if (offerTime == 0.0f) offerTime = 3.0f;
    if (coin == 0) coin = 50;
    // Map 154 replaces whatever coin was authored. The second check runs last, so 250 wins over
    // 200 when both hold.
    if (VariableController::CurrentMap() == 154) {
        if (Cloud_Analytics::current && Cloud_Analytics::current->isForReview) coin = 200;
        if (Platform::Prefs::GetInt("FakeSexyMap", 0) != 0) coin = 250;
    }
    if (timeOut == 0.0f) timeOut = 5.0f;
    GameplayController* gc = GameplayController::instance;
    // The blocker takes the start point's x and y but keeps its own z.
    if (Platform::BoxCollider2D* blocker = coll.Get(); blocker && gc && gc->mapController) {
        Platform::Vector2 start = gc->mapController->StartPoint();
        Platform::Vector3 p = blocker->transform().position();
        blocker->transform().SetPosition({start.x, start.y, p.z});
    }
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundClockFast();
}

void ChallengeMode::ActiveChallengeMode() {
    // The handle is kept so that a win, the hand reaching the reward or a reset can stop the
    // blocker before timeOut has passed.
    activeColl = StartRoutine(ActionHelper::StartAction(
        [this] {
            if (Platform::BoxCollider2D* blocker = coll.Get()) blocker->gameObject().SetActive(true);
        },
        timeOut, false));
}

void ChallengeMode::DeactiveChallengeMode() {
    if (activeColl) StopRoutine(activeColl);
    activeColl = {};
    deactive = false;
    stopSound = false;
    if (Platform::BoxCollider2D* blocker = coll.Get()) blocker->gameObject().SetActive(false);
}

void ChallengeMode::WinChallengeMode() {
    // Stops just the timer: the blocker and both flags stay as they are until
    // DeactiveChallengeMode.
    if (activeColl) StopRoutine(activeColl);
}

void ChallengeMode::Update() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // The deactive flag makes this run once in a round; from here the pending timer can no longer
    // switch the blocker on.
    if (gc->challengeMode && gc->gameState == GameState::over && !deactive) {
        deactive = true;
        if (activeColl) StopRoutine(activeColl);
    }
    if (!stopSound && (gc->gameState == GameState::win || gc->gameState == GameState::lose)) {
        stopSound = true;
        if (SoundMusicController::instance) SoundMusicController::instance->StopSoundClock();
    }
}

}  // namespace Assets::Larkspan::Script
