/*
 * Shows and hides a panel by switching its background and content objects together, through one
 * shared helper. The panel's own object is not switched, and visibility is read back from the
 * content object, not stored.
 */
#include "ui/PanelBase.h"

#include "audio/SoundMusicController.h"
#include "platform/core/ComponentRegistry.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelBase)

namespace {
void Switch(PanelBase& panel, bool on, bool playSoundClick) {
    if (Platform::GameObject* bg = panel.imgBgBase.Get()) bg->SetActive(on);
    if (Platform::GameObject* content = panel.thisPanelPopup.Get()) content->SetActive(on);
    if (playSoundClick && SoundMusicController::instance)
        SoundMusicController::instance->PlaySoundClickButton();
}
}  // namespace

void PanelBase::Show(bool playSoundClick) {
    Switch(*this, true, playSoundClick);
}

void PanelBase::Hide(bool playSoundClick) {
    Switch(*this, false, playSoundClick);
}

bool PanelBase::IsVisible() const {
    Platform::GameObject* content = thisPanelPopup.Get();
    // Looks at the content's own switch, so an inactive parent does not count; without content the
    // panel is never visible.
    return content && content->activeSelf();
}

}  // namespace Assets::Larkspan::Script
