/*
 * Shows the skin now worn and, on closing, lets the round go on if the shop is not open behind it.
 * ButtonClose runs Hide first and then leaves the remaining clean-up to the shop.
 */
#include "ui/PanelCongrat.h"

#include "audio/SoundMusicController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/gui/ActionRegistry.h"
#include "skins/SkinController.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelShop.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelCongrat)
LONGARM_ACTION(PanelCongrat, ButtonClose)

void PanelCongrat::Show(bool playSoundClick) {
    if (Platform::Image* picture = imgSkinOffered.Get()) {
        // The picture is that of the skin in use, so the new skin must be put on before Show is
        // called.
        picture->sprite = SkinController::GetSkinUsedUISpr();
        picture->SetNativeSize();
    }
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundWin();
    Platform::Log::Info("show congrat");
    PanelBase::Show(playSoundClick);
}

void PanelCongrat::Hide(bool playSoundClick) {
    // The shop's visibility tells where the congratulation came from, so it must still be
    // unchanged when Hide runs.
    const bool shopVisible = PanelShop::instance && PanelShop::instance->IsVisible();
    if (!shopVisible && PanelOfferSkin::instance) PanelOfferSkin::instance->ResumeRound();
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
    PanelBase::Hide(playSoundClick);
}

void PanelCongrat::ButtonClose() {
    Hide(true);
    if (PanelShop::instance) PanelShop::instance->ButtonHideCongrat();
}

}  // namespace Assets::Larkspan::Script
