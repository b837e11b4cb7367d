#pragma once
// The level-won pop-up: records the progress, frames the level, then shows the remark and the next, replay
// and level-select buttons.

#include <string>

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelWin : public PanelBase {
  public:
    static inline PanelWin* instance = nullptr;

    Platform::Ref<Platform::GameObject> coinPlus;     // the coin-gain group
    Platform::Ref<Platform::GameObject> coinCurrent;  // the coin-total group
    Platform::Ref<Platform::GameObject> confetti;     // effect template copied in when the pop-up appears
    std::string resultText;                           // what the result line shows
    std::string coinPlusText, coinCurrentText;

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    void SetTxtResult(const std::string& text) { resultText = text; }
    // Records the win, frames the level, zooms the camera out; visible when the zoom ends.
    void Show(bool playSoundClick) override;
    // Camera back to the level's size, then hidden.
    void Hide(bool playSoundClick) override;
    void ButtonNextLevel();
    void ButtonReplay();
    void ButtonSelectLv();
};

}  // namespace Assets::Larkspan::Script
