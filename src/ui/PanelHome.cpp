/*
 * Runs the start screen and the way from it into a level. Show unloads the running level, picks
 * the theme, writes the level label and subscribes to the cross-promotion load callback; Hide
 * gives one subscription back and OnDestroy the remaining ones. ButtonPlay and ButtonEvent choose
 * a series, bring its stored index back inside the list and call SetupMap before they hide the
 * screen. The theme depends on both the selected event and the current series, while the label
 * follows the normal series.
 */
#include "ui/PanelHome.h"

#include <algorithm>

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/localization/Localization.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "promo/CC_PushMoreGames.h"
#include "ui/PanelHack.h"
#include "ui/PanelLevel.h"
#include "ui/PanelSetting.h"
#include "ui/PanelShop.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelHome)
LONGARM_ACTION(PanelHome, ButtonPlay)
LONGARM_ACTION(PanelHome, ButtonSelectLv)
LONGARM_ACTION(PanelHome, ButtonSetting)
LONGARM_ACTION(PanelHome, ButtonShop)
LONGARM_ACTION(PanelHome, ButtonMoregames)
LONGARM_ACTION(PanelHome, ButtonEvent)

void PanelHome::Awake() {
    if (!instance) instance = this;
    // The level label is built from a term, so it follows a language switch like the managed texts.
    Platform::Ref<PanelHome> self(this);
    languageListener_ = Platform::Localization::AddListener([self] {
        if (PanelHome* home = self.Get()) home->RefreshLevelLabel();
    });
}

void PanelHome::OnDestroy() {
    Platform::Localization::RemoveListener(languageListener_);
    languageListener_ = 0;
    // These callbacks capture a plain `this`, so none may outlive the panel. More than one can be
    // left, because Show adds one at each call and Hide takes back one.
    for (int id : loadHandlers_) CC_PushMoreGames::RemoveCbLoadMoregame(id);
    loadHandlers_.clear();
    if (instance == this) instance = nullptr;
}

void PanelHome::Start() {
    if (CC_PushMoreGames* promo = CC_PushMoreGames::current) promo->RandomIconMoregame(imgIconGame.Get());
    Show(true);
}

EventType PanelHome::ThemeNow() {
    // Either sign is enough. The event can be selected while the series is still normal, and
    // ButtonEvent depends on that to make the first switch into the Halloween series.
    const bool halloween = VC::EventID() == static_cast<int>(EventType::halloween) ||
                           VC::CurrentMapType() == EventType::halloween;
    return halloween ? EventType::halloween : EventType::normal;
}

void PanelHome::ConfigUIEvent(EventType eventType) {
    ConfigUIEvent(eventType, ActionHelper::IsIOS);
}

void PanelHome::ConfigUIEvent(EventType eventType, bool onIos) {
    const bool halloween = eventType == EventType::halloween;
    auto face = [](Platform::Image* image, const std::string& sprite) {
        // An empty name keeps the picture already there, so a theme without a sprite of its own
        // does not blank the image.
        if (image && !sprite.empty()) image->sprite = sprite;
    };
    face(imgBg.Get(), halloween ? sprBgHomeHalloween : sprBgHomeNormal);
    face(imgSetting.Get(), halloween ? sprSettingHalloween : sprSettingNormal);
    face(imgLevel.Get(), halloween ? sprLevelHalloween : sprLevelNormal);
    face(imgShop.Get(), halloween ? sprShopHalloween : sprShopNormal);
    if (ButtonPanelHalloween* event = btnHalloween.Get()) {
        event->gameObject().SetActive(halloween);
        if (halloween) event->Config();
    }
    Platform::SkeletalUiAnimation* ios = skeletonLogoIos.Get();
    Platform::SkeletalUiAnimation* android = skeletonLogoAndroid.Get();
    if (onIos) {
        if (android) android->gameObject().SetActive(false);
        if (ios) {
            ios->gameObject().SetActive(true);
            ios->SetSkin(eventType == EventType::halloween ? logoHal : logo);
        }
    } else if (eventType == EventType::normal) {
        if (android) android->gameObject().SetActive(true);
        if (ios) ios->gameObject().SetActive(false);
    }
    if (ios) {
        // This comes after SetSkin, so the slots are reset and refreshed with the skin just
        // chosen.
        ios->SetAnimation(0, "Idle_1", true);
        ios->SetSlotsToSetupPose();
        ios->Refresh();
    }
}

void PanelHome::Show(bool playSoundClick) {
    if (SoundMusicController* sound = SoundMusicController::instance) {
        sound->musicGameplayNormal = false;
        if (playSoundClick) sound->PlayMusicHome();
    }
    // The level is unloaded here, so a caller such as PanelGameplay::ButtonBack need not do it
    // itself.
    if (GameplayController::instance) GameplayController::instance->UnloadCurrentScene();
    if (PanelHack::HackLevelMode() && PanelHack::instance) PanelHack::instance->Show(true);
    ConfigUIEvent(ThemeNow());
    RefreshLevelLabel();
    loadHandlers_.push_back(CC_PushMoreGames::AddCbLoadMoregame([this] { OnCbLoadMorgames(); }));
    PanelBase::Show(playSoundClick);
}

void PanelHome::Hide(bool playSoundClick) {
    // A Hide with no Show before it finds the list empty, and back() would then be undefined
    // behaviour. Each Hide removes one entry, the newest first.
    if (!loadHandlers_.empty()) {
        CC_PushMoreGames::RemoveCbLoadMoregame(loadHandlers_.back());
        loadHandlers_.pop_back();
    }
    PanelBase::Hide(playSoundClick);
}

void PanelHome::OnCbLoadMorgames() {
    if (CC_PushMoreGames* promo = CC_PushMoreGames::current) promo->RandomIconMoregame(imgIconGame.Get());
}

void PanelHome::RefreshLevelLabel() {
    Platform::Text* label = txtLevel.Get();
    if (!label) return;
    // Stored ids count from 0 and the label from 1: id 4 reads "LEVEL 5" when the term is "level".
    // With 50 levels a stored 50 is shown as 49 + 1, so the label stays at 50. An empty list gives
    // -1, which the later max turns into level 1. The stored id itself is not changed here.
    int index = VC::CurrentMapId();
    if (GameplayController* gc = GameplayController::instance)
        index = std::min(index, static_cast<int>(gc->listMapId.size()) - 1);
    const std::string term = Platform::Localization::GetTerm("level").value_or("level");
    label->text = Platform::Localization::ToUpper(term) + " " + std::to_string(std::max(index, 0) + 1);
}

// An empty list (a series without levels) is left alone: there is no last index to clamp to.
void PanelHome::ButtonPlay() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // A series other than normal is settled first, so ChallengeOnLastTime has no say in it.
    if (VC::CurrentMapType() != EventType::normal) {
        const int count = static_cast<int>(gc->listMapIdHalloween.size());
        if (count > 0 && VC::CurrentMapHalloweenID() >= count) VC::SetCurrentMapHalloweenID(count - 1);
        gc->SetupMap(false, VC::CurrentMapHalloweenID(), false);
        Hide(false);
        return;
    }
    // An index past the end can be stored in ordinary play: PanelGameplay::SuccessSkip writes id +
    // 1 after the last map too. With 30 maps a stored 30 becomes 29 here, so Play starts the last
    // one. Both indices are brought back, whichever of the two series then starts.
    const int challenges = static_cast<int>(gc->listMapChallengeId.size());
    if (challenges > 0 && VC::CurrentMapChallengeId() >= challenges)
        VC::SetCurrentMapChallengeId(challenges - 1);
    const int levels = static_cast<int>(gc->listMapId.size());
    if (levels > 0 && VC::CurrentMapId() >= levels) VC::SetCurrentMapId(levels - 1);
    gc->countToShowOfferTime = 0;
    if (VC::ChallengeOnLastTime())
        gc->SetupMap(false, VC::CurrentMapChallengeId(), true);
    else
        gc->SetupMap(false, VC::CurrentMapId(), false);
    Hide(false);
}

// Unlocked as ButtonPanelHalloween shows it: from the sixth level on ("unlock after level 5").
void PanelHome::ButtonEvent() {
    GameplayController* gc = GameplayController::instance;
    // The tests stand before the first write, so a refused tap leaves the series as it was. The
    // test for an empty list also guarantees that count - 1 is at least 0.
    if (!gc || gc->listMapIdHalloween.empty() || ThemeNow() != EventType::halloween ||
        VC::HighestMapIdAvailable() <= 4)
        return;
    // The type stays stored, so a later ButtonPlay goes on with the Halloween series.
    VC::SetCurrentMapType(EventType::halloween);
    const int count = static_cast<int>(gc->listMapIdHalloween.size());
    if (VC::CurrentMapHalloweenID() >= count) VC::SetCurrentMapHalloweenID(count - 1);
    // The max turns a negative stored id into 0 for this call.
    gc->SetupMap(false, std::max(0, VC::CurrentMapHalloweenID()), false);
    Hide(false);
}

void PanelHome::ButtonSelectLv() {
    if (PanelLevel::instance) PanelLevel::instance->Show(true);
}

void PanelHome::ButtonSetting() {
    if (PanelSetting::instance) PanelSetting::instance->Show(true);
}

void PanelHome::ButtonShop() {
    if (PanelShop::instance) PanelShop::instance->Show(true);
}

void PanelHome::ButtonMoregames() {
    if (CC_PushMoreGames* promo = CC_PushMoreGames::current) promo->OnClickMoreGame();
}

}  // namespace Assets::Larkspan::Script
