/*
 * Show masks the level and hands the pop-up's opening to the gameplay controller as a callback of
 * its zoom-out, or runs it directly when there is no controller. Hide undoes the camera change and
 * stops the skip button's animation, so the ways out that close the pop-up here go through it.
 * Skipping is passed on to the gameplay panel.
 */
#include "ui/PanelLose.h"

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/tween/Tween.h"
#include "ui/PanelController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelLevel.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelLose)
LONGARM_ACTION(PanelLose, ButtonReplay)
LONGARM_ACTION(PanelLose, ButtonSkip)
LONGARM_ACTION(PanelLose, ButtonSelectLv)

void PanelLose::Awake() {
    if (!instance) instance = this;
}

void PanelLose::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelLose::Fields(Platform::FieldVisitor& f) {
    PanelBase::Fields(f);
    f("txtResult", txtResult);
    f("btnSkip", btnSkip);
}

void PanelLose::Show(bool playSoundClick) {
    GameplayController* gc = GameplayController::instance;
    if (gc) gc->ShowMask();
    Platform::Ref<PanelLose> self(this);
    // Read now and captured by value, so the callback acts on the mode in which the level was
    // lost.
    const bool challenge = gc && gc->challengeMode;
    auto reveal = [self, playSoundClick, challenge] {
        PanelLose* panel = self.Get();
        // The panel may be destroyed before the callback runs; the Ref then yields null and
        // nothing opens.
        if (!panel) return;
        if (Platform::Button* skip = panel->btnSkip.Get()) {
            // Grows from nothing after a beat, then pulses to draw the eye for as long as the pop-up is open.
            Platform::Transform& t = skip->transform();
            // Ends what is left of an earlier opening's animation, which would otherwise compete
            // with the new one for the same scale.
            Platform::Tween::Kill(t);
            t.SetLocalScale({0.0f, 0.0f, 0.0f});
            // The button is full size 0.8 seconds after the reveal (0.6 delay plus 0.2 growth),
            // then swings between 1 and 1.25, one second each way.
            Platform::Tween::Scale(t, 1.0f, 0.2f).SetDelay(0.6f).OnComplete([&t] {
                Platform::Tween::Scale(t, 1.25f, 1.0f).SetLoops(-1, Platform::LoopType::Yoyo);
            });
        }
        if (!challenge && PanelController::instance) PanelController::instance->CheckPush();
        panel->PanelBase::Show(playSoundClick);
    };
    if (gc)
        gc->ZoomOutForResult(reveal);
    else
        reveal();
}

void PanelLose::Hide(bool playSoundClick) {
    if (GameplayController::instance) GameplayController::instance->RestoreCamSize();
    // The pulse loops without end, so nothing else here would stop it on closing.
    if (Platform::Button* skip = btnSkip.Get()) Platform::Tween::Kill(skip->transform());
    PanelBase::Hide(playSoundClick);
}

void PanelLose::ButtonReplay() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // A lost level has not advanced the stored index: this is the same level.
    gc->SetupCurrentMap();
    Hide(false);
}

void PanelLose::ButtonSkip() {
    if (PanelGameplay::instance) PanelGameplay::instance->ButtonSkip();
}

void PanelLose::ButtonSelectLv() {
    GameplayController* gc = GameplayController::instance;
    if (gc) gc->countToShowOfferTime = 0;
    Hide(false);
    if (gc) gc->gameState = GameState::pause;
    if (PanelLevel::instance) PanelLevel::instance->Show(true);
}

}  // namespace Assets::Larkspan::Script
