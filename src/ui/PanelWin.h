#pragma once
// The level-won pop-up: records the progress, frames the level, then shows the remark and the next, replay
// and level-select buttons.

#include <string>

#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelWin : public PanelBase {
  public:
    static inline PanelWin* instance = nullptr;

    Platform::Ref<Platform::Text> txtResult;       // the remark
    Platform::Ref<Platform::Text> txtCoinPlus;     // coins gained; its parent is the coin-gain group
    Platform::Ref<Platform::Text> txtCoinCurrent;  // challenge coins; its parent is the coin-total group
    Platform::Ref<Platform::GameObject> confetti;  // effect template copied in when the pop-up appears

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    void SetTxtResult(const std::string& text);
    // Records the win, frames the level, zooms the camera out; visible when the zoom ends.
    void Show(bool playSoundClick) override;
    // Camera back to the level's size, then hidden.
    void Hide(bool playSoundClick) override;
    void ButtonNextLevel();
    void ButtonReplay();
    void ButtonSelectLv();
};

}  // namespace Assets::Larkspan::Script
