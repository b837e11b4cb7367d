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
    Platform::RoutineHandle countdown;

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Hint button interactable and shown from level index 2 (or in other series), pointer hidden, then shown.
    void Show(bool playSoundClick) override;
    // The video icon shows exactly when the free hint is gone.
    void ConfigButtonHintVideoIcon();
    void SetTxtLevel(const std::string& text);
    void SetHintInteractable(bool value);
    bool HintInteractable() const;
    void SetClockVisible(bool visible);
    void ShowOfferHint();
    void ButtonHideOfferHint();
    void ButtonReplay();
    void ButtonBack();
    void ButtonHideUI();
    void ButtonShowUI();
    void ButtonHint();
    void ButtonSkip();
    void SuccessSkip(bool skip);

  private:
    void SuccessShowHint(bool show);
    // Asks the services facade for a rewarded video; the answer goes to `onResult` while this panel lives.
    void RequestRewardedVideo(const std::string& placement, void (PanelGameplay::*onResult)(bool));
};

}  // namespace Assets::Larkspan::Script
