/*
 * Shows one promoted game and holds the round while the prompt is open. Show takes the hold under
 * this panel's pointer before filling in the name and icon, and Hide releases it under the same
 * pointer. Both buttons close through Hide, so neither can leave the round held.
 */
#include "ui/PanelPush.h"

#include "audio/SoundMusicController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/gui/ActionRegistry.h"
#include "promo/CC_PushMoreGames.h"
#include "ui/PanelController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelPush)
LONGARM_ACTION(PanelPush, _OnClickDownload)
LONGARM_ACTION(PanelPush, OnClick_Exit)

void PanelPush::Awake() {
    if (!instance) instance = this;
}

void PanelPush::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelPush::Show(bool playSoundClick) {
    PanelController::HoldRound(this);
    // The name is set even when it is empty, so a text from an earlier opening does not stay.
    _InitPush(CC_PushMoreGames::current ? CC_PushMoreGames::current->nameGame : std::string());
    PanelBase::Show(playSoundClick);
}

void PanelPush::Hide(bool playSoundClick) {
    PanelController::GiveBackRound(this);
    PanelBase::Hide(playSoundClick);
}

void PanelPush::_InitPush(const std::string& _strPush) {
    if (Platform::Text* t = txtPush.Get()) t->text = _strPush;
    if (CC_PushMoreGames::current) CC_PushMoreGames::current->CreateIconPush(imgPush.Get());
}

void PanelPush::_OnClickDownload() {
    // The click is played here, so Hide below is told not to play one.
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundClickButton();
    if (CC_PushMoreGames::current) CC_PushMoreGames::current->OnDownloadedGame();
    Hide(false);
}

void PanelPush::OnClick_Exit() {
    Hide(false);
}

}  // namespace Assets::Larkspan::Script
