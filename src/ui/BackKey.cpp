/*
 * Routes a back press to a single screen: Press walks Table in order and stops at the first entry
 * whose test holds. The tests read the panels' static instances, so an absent panel just counts as
 * not on top. The actions use those instances without a test of their own, which holds because an
 * action runs only straight after its own entry's test succeeded.
 */
#include "ui/BackKey.h"

#include "audio/SoundMusicController.h"
#include "level/GameplayController.h"
#include "platform/core/GameObject.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHack.h"
#include "ui/PanelHome.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLoading.h"
#include "ui/PanelLose.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/PanelSetting.h"
#include "ui/PanelShop.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

namespace {

// Each instantiation is a plain function, so it fits the function pointer Entry::onTop.
template <class P>
bool Visible() {
    return P::instance && P::instance->IsVisible();
}

// A result pop-up closes and the home screen opens (home music, level unloaded).
void ResultToHome(PanelBase& popup) {
    // Hide gets false and the home screen's Show gets true, so one press asks for one click sound.
    // StopSound comes before that Show, so the click is asked for after the stop.
    popup.Hide(false);
    if (GameplayController::instance) GameplayController::instance->gameState = GameState::pause;
    if (SoundMusicController::instance) SoundMusicController::instance->StopSound();
    if (PanelHome::instance) PanelHome::instance->Show(true);
}

// The notice is part of the level panel, so both tests hold while it is open. Its entry must stay
// above "level", or the key would leave the level screen instead of closing the notice.
bool NoticeOnTop() {
    if (!Visible<PanelLevel>()) return false;
    Platform::GameObject* notice = PanelLevel::instance->popupNoticeChallenge.Get();
    return notice && notice->activeSelf();
}

// The congratulation lies over the shop and over a level's paused round.
bool CongratOnTop() {
    // Only the shop's instance is needed here, not a visible shop, because the congratulation can
    // also open during a level.
    PanelCongrat* congrat = PanelShop::instance ? PanelShop::instance->pnlCongrat.Get() : nullptr;
    return congrat && congrat->IsVisible();
}

// Holds when the display is hidden but the button that brings it back can be seen.
// activeInHierarchy also rules out a button whose parent is switched off.
bool HudHiddenOnTop() {
    PanelGameplay* hud = PanelGameplay::instance;
    if (!hud || hud->IsVisible()) return false;
    Platform::Button* showUI = hud->btnShowUI.Get();
    return showUI && showUI->gameObject().activeInHierarchy();
}

}  // namespace

const std::vector<BackKey::Entry>& BackKey::Table() {
    // Order decides between entries that hold together. With the congratulation open over the
    // shop, "congrat" is met first and closes, and the shop takes the next press. The lambdas
    // capture nothing and look up the instances at the time of the press.
    static const std::vector<Entry> table = {
        {"loading", Visible<PanelLoading>, nullptr},
        {"congrat", CongratOnTop, [] { PanelShop::instance->pnlCongrat->ButtonClose(); }},
        {"rate", Visible<PanelRate>, [] { PanelRate::instance->ButtonClose(); }},
        {"push", Visible<PanelPush>, [] { PanelPush::instance->OnClick_Exit(); }},
        {"network", Visible<PanelNetwork>, nullptr},
        {"offer skin", Visible<PanelOfferSkin>, [] { PanelOfferSkin::instance->ButtonHide(); }},
        {"shop", Visible<PanelShop>, [] { PanelShop::instance->ButtonClose(); }},
        {"developer", Visible<PanelHack>, [] { PanelHack::instance->ButtonClose(); }},
        {"settings", Visible<PanelSetting>, [] { PanelSetting::instance->ButtonClose(); }},
        {"coming soon", Visible<PanelComingSoon>, [] { PanelComingSoon::instance->ButtonBack(); }},
        {"level notice", NoticeOnTop, [] { PanelLevel::instance->ButtonHideNoticeChallenge(); }},
        {"level", Visible<PanelLevel>, [] { PanelLevel::instance->ButtonBack(); }},
        {"lose", Visible<PanelLose>, [] { ResultToHome(*PanelLose::instance); }},
        {"win", Visible<PanelWin>, [] { ResultToHome(*PanelWin::instance); }},
        {"hidden display", HudHiddenOnTop, [] { PanelGameplay::instance->ButtonShowUI(); }},
        {"display", Visible<PanelGameplay>, [] { PanelGameplay::instance->ButtonBack(); }},
        {"home", Visible<PanelHome>, nullptr},
    };
    return table;
}

bool BackKey::Press() {
    for (const Entry& entry : Table()) {
        if (!entry.onTop()) continue;
        // An entry without an action still ends the walk with true, so the press cannot reach a
        // screen underneath.
        if (entry.act) entry.act();
        return true;
    }
    return false;  // between a level's end and its pop-up, or while a level loads
}

}  // namespace Assets::Larkspan::Script
