/*
 * Asks for a star rating and closes itself after the answer. Awake ties each star button to its
 * index, Show lights the stars and holds the round, and a press goes to CheckAmountStarRate, which
 * locks the stars and starts two timers. Hide undoes all of this and is the shared way out for the
 * timer and the close button.
 */
#include "ui/PanelRate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/gui/ActionRegistry.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "services/CC_Interface.h"
#include "ui/PanelController.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelRate)
LONGARM_ACTION(PanelRate, ButtonClose)

namespace {
void SetActive(const Platform::Ref<Platform::GameObject>& object, bool on) {
    if (Platform::GameObject* o = object.Get()) o->SetActive(on);
}
}  // namespace

void PanelRate::Fields(Platform::FieldVisitor& f) {
    PanelBase::Fields(f);
    f("listBtnStar", listBtnStar);
    f("goldStar", goldStar);
    f("noStar", noStar);
    f("popupThankRate", popupThankRate);
    f("hand", hand);
    f("lightGroup", lightGroup);
}

void PanelRate::Awake() {
    if (!instance) instance = this;
    listSprStar.clear();
    Platform::Ref<PanelRate> self(this);
    for (size_t i = 0; i < listBtnStar.size() && i < kStars; ++i) {
        Platform::Button* star = listBtnStar[i].Get();
        // A missing star still gets an empty entry, so that index i means the same star in
        // listSprStar and listBtnStar.
        listSprStar.emplace_back(star ? star->gameObject().GetComponent<Platform::Image>() : nullptr);
        if (!star) continue;
        const int index = static_cast<int>(i);
        star->onClick.AddListener([self, index] {
            if (self) self->CheckAmountStarRate(index);
        });
    }
    SetActive(popupThankRate, false);
}

void PanelRate::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelRate::SetStar(int index, const std::string& sprite) {
    // Show loops over all kStars, so this check is what allows a scene with fewer star buttons.
    if (index < 0 || index >= static_cast<int>(listSprStar.size())) return;
    if (Platform::Image* star = listSprStar[static_cast<size_t>(index)].Get()) star->sprite = sprite;
}

void PanelRate::SetStarsInteractable(bool on) {
    for (auto& star : listBtnStar)
        if (Platform::Button* b = star.Get()) b->interactable = on;
}

void PanelRate::Show(bool playSoundClick) {
    PanelController::HoldRound(this);
    for (int i = 0; i < kStars; ++i) SetStar(i, i < kStars - 1 ? goldStar : noStar);
    PanelBase::Show(playSoundClick);
}

void PanelRate::CheckAmountStarRate(int amount) {
    if (amount < 0 || amount >= kStars) return;
    SetActive(hand, false);
    SetActive(lightGroup, false);
    // The stars stay locked until Hide, so one opening takes one press.
    SetStarsInteractable(false);
    // The pressed star itself is skipped: with amount 2, stars 0 and 1 are lit, 3 and 4 go dark,
    // and 2 is still lit from Show. Only index 4 starts dark, so it is lit separately below.
    for (int i = 0; i < amount; ++i) SetStar(i, goldStar);
    for (int i = amount + 1; i < kStars; ++i) SetStar(i, noStar);
    if (amount == kStars - 1) {
        // Stored before the store page is asked for, and also when there is no service to open it.
        VC::SetIsRate(true);
        SetStar(amount, goldStar);
        if (CC_Interface::current) CC_Interface::current->RateInApp();  // the store page
    }
    StopRoutine(thank_);
    StopRoutine(hidePopup);
    Platform::Ref<PanelRate> self(this);
    // Both delays start at the press, so the thanks shows at 1 second and stays for 3 until the
    // close at 4.
    thank_ = StartRoutine(ActionHelper::StartAction(
        [self] {
            if (self) SetActive(self->popupThankRate, true);
        },
        kThankSeconds, false));
    hidePopup = StartRoutine(ActionHelper::StartAction(
        [self] {
            if (self) self->Hide(false);
        },
        kCloseSeconds, false));
}

void PanelRate::Hide(bool playSoundClick) {
    PanelController::GiveBackRound(this);
    StopRoutine(hidePopup);
    // Without this, closing within the first second would let the thanks pop up after the prompt
    // is gone.
    StopRoutine(thank_);
    SetActive(popupThankRate, false);
    SetActive(hand, true);
    SetActive(lightGroup, true);
    SetStarsInteractable(true);
    PanelBase::Hide(playSoundClick);
}

void PanelRate::ButtonClose() {
    Hide(true);
}

}  // namespace Assets::Larkspan::Script
