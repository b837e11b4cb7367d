#pragma once
// The heads-up display over a running level: level label, hint, skip, replay and back buttons, the pointer
// to the hint button and the challenge clock.

#include <string>

#include "platform/core/Routine.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelGameplay : public PanelBase {
  public:
    static inline PanelGameplay* instance = nullptr;

    Platform::Ref<Platform::Text> txtLevel;     // level label
    Platform::Ref<Platform::Text> txtTime;      // challenge countdown
    Platform::Ref<Platform::Image> imgClock;    // challenge clock icon
    Platform::Ref<Platform::Button> btnHint;    // its first child is the video icon of a paid hint
    Platform::Ref<Platform::Button> btnHideUI;  // outside the content, so the display can come back
    Platform::Ref<Platform::Button> btnShowUI;
    Platform::Ref<Platform::GameObject> tutoMap2;  // pointer to the hint button
    Platform::RoutineHandle countdown;             // the countdown's pending one-second step

    void Awake() override;
    // The show button lives only while its level runs: a result or the home screen takes it away.
    void Update() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Hint button interactable and shown from level index 2 (or in other series), pointer hidden, the
    // hide/show pair back to "hide", then shown.
    void Show(bool playSoundClick) override;
    // The video icon shows exactly when the free hint is gone.
    void ConfigButtonHintVideoIcon();
    void SetTxtLevel(const std::string& text);
    void SetHintInteractable(bool value);
    bool HintInteractable() const;
    void SetClockVisible(bool visible);
    void ShowOfferHint();
    void ButtonHideOfferHint();
    // Restarts the current level of the current series.
    void ButtonReplay();
    // Leaves the level for the home screen.
    void ButtonBack();
    void ButtonHideUI();
    void ButtonShowUI();
    // The first hint is free; later ones are paid with a rewarded video.
    void ButtonHint();
    // A rewarded video, then SuccessSkip with its outcome.
    void ButtonSkip();
    // With true: the lose pop-up closes and the next level of the series starts (progress advanced).
    void SuccessSkip(bool skip);
    // Shows 0:ss for `s` whole seconds and counts down once a second to 0:00, red from 0:03; `ms` unused.
    void DisplayTime(int s, float ms);

  private:
    void SuccessShowHint(bool show);
    // Asks the services facade for a rewarded video; the answer goes to `onResult` while this panel lives.
    // When no video can be shown right now the player is told so (a toast) and `onResult` gets false.
    void RequestRewardedVideo(const std::string& placement, void (PanelGameplay::*onResult)(bool));
};

}  // namespace Assets::Larkspan::Script
