#pragma once
// The cross-promotion prompt: the promoted game's icon and name, a download button and a close button;
// the round is paused while it is open.

#include <string>

#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelPush : public PanelBase {
  public:
    static inline PanelPush* instance = nullptr;

    Platform::Ref<Platform::Image> imgPush;  // the promoted game's icon
    Platform::Ref<Platform::Text> txtPush;   // its name

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("imgPush", imgPush);
        f("txtPush", txtPush);
    }

    // Holds the round paused, shows the promoted game (an empty name without the service), then shows itself.
    void Show(bool playSoundClick) override;
    // Gives the round back as it was when the prompt opened; hidden.
    void Hide(bool playSoundClick) override;
    void _InitPush(const std::string& _strPush);
    // Click, the service records the game as followed and opens its store page, then closed.
    void _OnClickDownload();
    void OnClick_Exit();
};

}  // namespace Assets::Larkspan::Script
