#pragma once
// The level-lost pop-up: frames the level, then shows the remark and the replay, skip and level-select
// buttons.

#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLose : public PanelBase {
  public:
    static inline PanelLose* instance = nullptr;

    Platform::Ref<Platform::Text> txtResult;  // the remark
    Platform::Ref<Platform::Button> btnSkip;  // animated to draw attention

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    void SetTxtResult(const std::string& text) {
        if (Platform::Text* t = txtResult.Get()) t->text = text;
    }
    void Show(bool playSoundClick) override;
    void Hide(bool playSoundClick) override;
    void ButtonReplay();
    void ButtonSkip();
    void ButtonSelectLv();
};

}  // namespace Assets::Larkspan::Script
