#pragma once
// The skin offer pop-up at the start of a level: one locked skin for one rewarded video ("thorn" for
// nothing). It pauses the round while it is open and through the video and the congratulation; every way
// out gives the round back once.

#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelOfferSkin : public PanelBase {
  public:
    static inline PanelOfferSkin* instance = nullptr;

    Platform::Ref<Platform::Image> skinOfferImg;  // the offered skin
    Platform::Ref<Platform::Image> imgVideo;      // video mark
    Platform::Ref<Platform::Text> txtGet;         // the take label

    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("skinOfferImg", skinOfferImg);
        f("imgVideo", imgVideo);
        f("txtGet", txtGet);
    }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Pauses the round, shows skin CurrentSkinOfferId (no video mark for "thorn"), moves the next offer 5
    // levels on, then shows.
    void Show(bool playSoundClick) override;
    // Gives the round back, then hides (the congratulation's close comes here).
    void Hide(bool playSoundClick) override;
    // Take: "thorn" is unlocked at once, another skin after a rewarded video; the offer closes without
    // giving the round back (the video and the congratulation keep it paused).
    void ButtonTakeOffer();
    void WatchAdsToUnlock();
    // Watched: the skin is worn (in the running level too) and the congratulation opens. Not watched (closed
    // early, or no video): the round goes on.
    void SuccessWatchAds(bool watched);
    // Decline (also the back key): the round goes on and the next offer starts after this skin.
    void ButtonHide();

    // Sets the round back to play if this offer paused it and has not given it back yet.
    void ResumeRound();
    // How many times an opening of the offer gave the round back (once per opening).
    int roundsResumed = 0;

  private:
    bool holdsRound_ = false;  // opened and not yet given the round back
};

}  // namespace Assets::Larkspan::Script
