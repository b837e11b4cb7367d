/*
 * Runs the skin offer pop-up and keeps the round paused while the offer, its video or the
 * congratulation needs it. Show pauses the round and sets holdsRound_; ResumeRound gives it back,
 * and that flag lets this happen once per opening. Taking the offer leads to SuccessWatchAds,
 * directly or from the video's callback, and on to the shop, which opens the congratulation.
 * PanelShop::ButtonHideCongrat then calls Hide here to let the round go on.
 */
#include "ui/PanelOfferSkin.h"

#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/RectTransform.h"
#include "progress/VariableController.h"
#include "skins/SkinController.h"
#include "ui/PanelShop.h"
#include "ui/RewardedRequest.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelOfferSkin)
LONGARM_ACTION(PanelOfferSkin, ButtonTakeOffer)
LONGARM_ACTION(PanelOfferSkin, ButtonHide)

using SC = SkinController;

namespace {
// The offered skin, or nullptr when the stored id is not one of the catalogue (a damaged store).
const SC::SkinInfo* Offered() {
    const int id = SC::CurrentSkinOfferId();
    const auto& list = SC::GetListSkinInfo();
    // The range is checked before the cast, so -1 or an id equal to the list size gives nullptr.
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}
}  // namespace

void PanelOfferSkin::Awake() {
    if (!instance) instance = this;
}

void PanelOfferSkin::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelOfferSkin::Start() {
    PanelBase::Hide(false);
}

void PanelOfferSkin::Show(bool playSoundClick) {
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::pause;
    holdsRound_ = true;
    const SC::SkinInfo* skin = Offered();
    if (Platform::Image* picture = skinOfferImg.Get(); picture && skin) picture->sprite = skin->skinUISpr;
    const bool free = skin && skin->skinName == SC::SkinName::thorn;
    // Both positions are set on every opening because the label keeps the place the last offer
    // gave it: x is 220 without the video mark and 167.25 with it.
    if (Platform::Text* label = txtGet.Get())
        if (auto* rect = label->gameObject().GetComponent<Platform::RectTransform>())
            rect->SetAnchoredPosition({free ? 220.0f : 167.25f, rect->anchoredPosition().y});
    if (Platform::Image* video = imgVideo.Get()) video->gameObject().SetActive(!free);
    // The step counts from the stored level, not from the level being played: a stored 10 becomes
    // 15.
    VariableController::SetLastLevelShowOfferSkin(VariableController::LastLevelShowOfferSkin() + 5);
    PanelBase::Show(playSoundClick);
}

void PanelOfferSkin::Hide(bool playSoundClick) {
    ResumeRound();
    PanelBase::Hide(playSoundClick);
}

void PanelOfferSkin::ResumeRound() {
    if (!holdsRound_) return;
    holdsRound_ = false;
    ++roundsResumed;
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::play;
}

void PanelOfferSkin::ButtonTakeOffer() {
    const SC::SkinInfo* skin = Offered();
    if (skin && skin->skinName == SC::SkinName::thorn)
        SuccessWatchAds(true);
    else
        WatchAdsToUnlock();
    // The base Hide is called because this class's own Hide would resume the round before the
    // video or the congratulation is over.
    PanelBase::Hide(false);
}

void PanelOfferSkin::WatchAdsToUnlock() {
    Platform::Ref<PanelOfferSkin> self(this);
    RequestSkinVideo("Reward_PanelOffer_UnlockSkin", [self](bool watched) {
        if (PanelOfferSkin* offer = self.Get()) offer->SuccessWatchAds(watched);
    });
}

void PanelOfferSkin::SuccessWatchAds(bool watched) {
    const SC::SkinInfo* skin = Offered();
    if (!watched || !skin) {
        if (!PanelShop::instance || !PanelShop::instance->IsVisible()) ResumeRound();
        return;
    }
    SC::SetSkinToUsed(skin->skinName);
    if (GameplayController* gc = GameplayController::instance)
        if (Platform::SpriteRenderer* hand = gc->renderNut.Get()) hand->sprite = SC::GetSkinUsedSpr();
    if (PanelShop* shop = PanelShop::instance) {
        // The shop's SuccessWatchAds acts on idBtnLastPressed, so it must name the offered skin
        // before the call.
        shop->idBtnLastPressed = SC::CurrentSkinOfferId();
        shop->SuccessWatchAds(true);
    }
    // Without a congratulation on screen nothing would close to give the round back.
    PanelShop* shop = PanelShop::instance;
    PanelCongrat* congrat = shop ? shop->pnlCongrat.Get() : nullptr;
    if (!congrat || !congrat->IsVisible()) ResumeRound();
}

void PanelOfferSkin::ButtonHide() {
    ResumeRound();
    SC::SetCurrentSkinOfferId(SC::CurrentSkinOfferId() + 1);
    PanelBase::Hide(false);
}

}  // namespace Assets::Larkspan::Script
