#pragma once
// The start-up loading screen over the home screen: its bar fills for 10 seconds, then the network check
// lets it close, which settles the level lists and has the level grid built.

#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/tween/Tween.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLoading : public PanelBase {
  public:
    static inline PanelLoading* instance = nullptr;
    static constexpr float kFillSeconds = 10.0f;

    Platform::Ref<Platform::Image> sprHandLoading;  // filled from 0 to 1 as the progress
    Platform::Ref<Platform::Text> txtPercent;       // "<whole percent> %"

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("sprHandLoading", sprHandLoading);
        f("txtPercent", txtPercent);
    }

    // Enables the debug console's pop-up exactly when the developer switch DebugInGame is on; shown; then
    // either closed at once (the developer switch TurnOffLoading, or the setting "skipLoading" that the
    // command line's --skip-loading sets) or the 10-second fill, after which the network check runs.
    void Show(bool playSoundClick) override;
    // Closes the loading screen, copies the remote event number into EventID, dresses the open home screen
    // in that event's theme and has the level flow settle its lists (which builds the level grid). Runs
    // once a start-up; later calls change nothing.
    void ConfigListMap();
    // Skipped by the developer switch or the setting.
    static bool LoadingSkipped();

  private:
    Platform::Tween fill_;
    float progress_ = 0.0f;  // the fill the tween has reached, 0..1
    bool configured_ = false;
};

}  // namespace Assets::Larkspan::Script
