#pragma once
// The level-lost pop-up: frames the level, then shows the remark and the replay, skip and level-select
// buttons.

#include <string>

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLose : public PanelBase {
  public:
    static inline PanelLose* instance = nullptr;

    Platform::Ref<Platform::GameObject> btnSkip;  // animated to draw attention
    std::string resultText;                       // what the result line shows

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    void SetTxtResult(const std::string& text) { resultText = text; }
    void Show(bool playSoundClick) override;
    void Hide(bool playSoundClick) override;
    void ButtonReplay();
    void ButtonSkip();
    void ButtonSelectLv();
};

}  // namespace Assets::Larkspan::Script
