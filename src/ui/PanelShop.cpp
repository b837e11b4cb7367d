/*
 * Builds one shop entry per catalogue skin and handles choosing, unlocking and wearing them. Start
 * copies the template entry in catalogue order, so a skin's id is also its index in listBtnSkin
 * and fixes its place under the parent. A click is turned into an id, kept in idBtnLastPressed,
 * and ends in SetSkinToUsed, at once or after a video. The skin offer enters through
 * SuccessWatchAds with idBtnLastPressed already set, and gets control back from ButtonHideCongrat.
 */
#include "ui/PanelShop.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "ui/PanelOfferSkin.h"
#include "ui/RewardedRequest.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PanelShop)
LONGARM_ACTION(PanelShop, ButtonUseSkin)
LONGARM_ACTION(PanelShop, ButtonClose)

using SC = SkinController;

void PanelShop::Awake() {
    if (!instance) instance = this;
}

void PanelShop::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelShop::Start() {
    if (PanelCongrat* congrat = pnlCongrat.Get()) congrat->Hide(false);
    listBtnSkin.clear();
    ButtonSkin* prefab = prefBtnSkin.Get();
    Platform::Transform* parent = prefab ? prefab->transform().parent() : nullptr;
    const int count = static_cast<int>(SC::GetListSkinInfo().size());
    // Without a template no entries are made, and listBtnSkin stays empty.
    for (int i = 0; i < count && prefab; ++i) {
        SC::ConfigSkinInfo(i);
        Platform::GameObject* copy = Platform::GameObject::Instantiate(prefab->gameObject(), parent);
        copy->SetName("Skin " + SC::NameOf(SC::GetSkinInfo(i).skinName));
        copy->SetActive(true);
        ButtonSkin* entry = copy->GetComponent<ButtonSkin>();
        // Added even when the component is missing, so later entries keep index equal to skin id.
        listBtnSkin.emplace_back(entry);
        if (!entry) continue;
        entry->Config(SC::GetSkinInfo(i));
        if (SC::GetSkinInfo(i).skinState == SC::SkinState::isUse) {
            btnUse = entry;
            idBtnLastPressed = i;
        }
        // The entry at index 1 shows neither mark, so its label moves to x 0 and keeps its y.
        if (i == 1) {
            if (Platform::Image* ads = entry->imgAds.Get()) ads->gameObject().SetActive(false);
            if (Platform::Image* coin = entry->imgCoin.Get()) coin->gameObject().SetActive(false);
            if (Platform::Text* label = entry->txtState.Get())
                if (auto* rect = label->gameObject().GetComponent<Platform::RectTransform>())
                    rect->SetAnchoredPosition({0.0f, rect->anchoredPosition().y});
        }
    }
    // The template is hidden, not destroyed: it must remain the first child, because ButtonUseSkin
    // subtracts 1 for it.
    if (prefab) prefab->gameObject().SetActive(false);
}

void PanelShop::Show(bool playSoundClick) {
    const auto& skins = SC::GetListSkinInfo();
    // The state texts are set again on each opening, since a skin's state can change while the
    // shop is closed, for example through the skin offer.
    for (size_t i = 0; i < listBtnSkin.size() && i < skins.size(); ++i)
        if (ButtonSkin* entry = listBtnSkin[i].Get()) entry->UpdateTxtStateLanguage(skins[i].skinState);
    PanelBase::Show(playSoundClick);
}

void PanelShop::Hide(bool playSoundClick) {
    PanelBase::Hide(playSoundClick);
}

void PanelShop::ButtonClose() {
    Hide(true);
}

void PanelShop::ButtonUseSkin() {
    // The entry is the clicked button's nearest ButtonSkin; the template is its parent's first child.
    for (Platform::Transform* t = Platform::Button::clicked() ? &Platform::Button::clicked()->transform()
                                                              : nullptr;
         t; t = t->parent())
        if (t->gameObject().GetComponent<ButtonSkin>()) {
            // The copy of skin 0 is sibling 1, so 1 - 1 gives id 0. The template itself would give
            // -1, which the range check rejects.
            ButtonUseSkin(t->GetSiblingIndex() - 1);
            return;
        }
}

void PanelShop::ButtonUseSkin(int id) {
    if (id < 0 || id >= static_cast<int>(SC::GetListSkinInfo().size())) return;
    // Recorded before anything else because SuccessWatchAds is told only whether the video was
    // watched and takes the skin from here.
    idBtnLastPressed = id;
    const SC::SkinInfo& skin = SC::GetSkinInfo(id);
    if (skin.skinState == SC::SkinState::isUnlock) {
        SetSkinToUsed();
    } else if (skin.skinState == SC::SkinState::isLockAds) {
        if (skin.skinName == SC::SkinName::thorn) {
            SuccessWatchAds(true);
            return;
        }
        Platform::Ref<PanelShop> self(this);
        RequestSkinVideo("Reward_PanelShop_UnlockSkin", [self](bool watched) {
            if (PanelShop* shop = self.Get()) shop->SuccessWatchAds(watched);
        });
    }
}

void PanelShop::SetSkinToUsed() {
    // The list is empty until Start has run; a skin taken from the offer before that is put in use
    // by the offer itself.
    if (idBtnLastPressed < 0 || idBtnLastPressed >= static_cast<int>(listBtnSkin.size())) return;
    ButtonSkin* chosen = listBtnSkin[static_cast<size_t>(idBtnLastPressed)].Get();
    if (chosen) chosen->ConfigUsed();
    SC::SetSkinToUsed(SC::GetSkinInfo(idBtnLastPressed).skinName);
    // The comparison matters when the worn skin is chosen again: without it the entry just marked
    // as used would turn back to "use it".
    if (ButtonSkin* worn = btnUse.Get(); worn && worn != chosen) worn->ConfigUseIt();
    btnUse = chosen;
}

void PanelShop::SuccessWatchAds(bool watched) {
    // The skin stays locked and its entry unchanged.
    if (!watched) return;
    SetSkinToUsed();
    if (PanelCongrat* congrat = pnlCongrat.Get()) congrat->Show(true);
}

void PanelShop::ButtonHideCongrat() {
    // With the shop hidden, the congratulation came from the skin offer, which still holds the
    // round; its Hide gives the round back. Over an open shop there is nothing to close.
    if (!IsVisible() && PanelOfferSkin::instance) PanelOfferSkin::instance->Hide(false);
}

}  // namespace Assets::Larkspan::Script
