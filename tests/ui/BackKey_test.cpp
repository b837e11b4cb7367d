// The back key on every screen that can be on top of the shipped main scene: what is visible after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "platform/device/Reachability.h"
#include "progress/VariableController.h"
#include "skins/SkinController.h"
#include "ui/BackKey.h"
#include "ui/PanelComingSoon.h"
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

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using VC = VariableController;

namespace {

// The case steps are lambdas that take a BackKeyTable&. Protected members of GameWorld cannot be
// reached through that reference from the test's own class, so the helpers they use are made
// public here.
class BackKeyTable : public GameWorld {
  public:  // for the cases' steps
    using GameWorld::LoseLevel;
    using GameWorld::PlayFromHome;
    using GameWorld::Seconds;
    using GameWorld::Tap;
    using GameWorld::WinLevel;

  protected:
    void SetUp() override {
        GameWorld::SetUp();
        VC::SetIsRate(true);  // no rating prompt over the win pop-ups unless a case opens one
        Open();
    }
};

// A panel that does not exist counts as not visible, so a missing screen shows up as a missing
// name and not as a crash.
bool Vis(PanelBase* p) {
    return p && p->IsVisible();
}

bool NoticeShown() {
    // The notice is a plain game object inside the grid, not a PanelBase, so its own active flag
    // is read. PanelLevel::instance has to exist.
    Platform::GameObject* notice = PanelLevel::instance->popupNoticeChallenge.Get();
    return notice && notice->activeSelf();
}

// Which screens are visible, as one line: the screens named in the table's expectations.
std::string Screens() {
    std::string out;
    auto add = [&out](bool on, const char* name) {
        // Names are joined by single spaces, with none before the first. With nothing visible the
        // result is the empty text, which the hidden display case expects.
        if (on) out += out.empty() ? name : std::string(" ") + name;
    };
    // The order of these calls is the order of the names in the result, so the table has to follow
    // it: "home level notice", not "level home notice". A new screen needs a line here, or the
    // table cannot notice it.
    add(Vis(PanelHome::instance), "home");
    add(Vis(PanelLevel::instance), "level");
    add(NoticeShown(), "notice");
    add(Vis(PanelComingSoon::instance), "soon");
    add(Vis(PanelGameplay::instance), "display");
    add(Vis(PanelWin::instance), "win");
    add(Vis(PanelLose::instance), "lose");
    add(Vis(PanelRate::instance), "rate");
    add(Vis(PanelLoading::instance), "loading");
    add(Vis(PanelPush::instance), "push");
    add(Vis(PanelNetwork::instance), "network");
    add(Vis(PanelShop::instance), "shop");
    add(Vis(PanelSetting::instance), "settings");
    add(Vis(PanelHack::instance), "developer");
    add(Vis(PanelOfferSkin::instance), "offer");
    // The congratulation belongs to the shop panel but is reported by itself, since it can also
    // stand over a level while the shop is hidden ("display congrat").
    add(PanelShop::instance && Vis(PanelShop::instance->pnlCongrat.Get()), "congrat");
    return out;
}

}  // namespace

TEST_F(BackKeyTable, EveryTopScreenTakesTheKeyAndTheGameNeverQuits) {
    struct Case {
        const char* name;
        std::function<void(BackKeyTable&)> open;
        std::string before, after;
    };
    // The `before` text proves that the steps really opened the screen; `after` is what one press
    // must leave. The cases share one world and run in this order.
    const std::vector<Case> cases = {
        {"home alone", [](BackKeyTable&) {}, "home", "home"},
        {"grid over home", [](BackKeyTable& t) { t.Tap("Canvas/Home/Content/Buttons/Levels"); }, "home level",
         "home"},
        {"coming-soon notice over the grid",
         [](BackKeyTable& t) {
             t.Tap("Canvas/Home/Content/Buttons/Levels");
             PanelLevel::instance->ButtonChallengeOn();
         },
         "home level notice", "home level"},
        {"display in play", [](BackKeyTable& t) { t.PlayFromHome(); }, "display", "home"},
        {"display hidden",
         [](BackKeyTable& t) {
             t.PlayFromHome();
             // Hides the display during play. The press then brings it back and does not leave the
             // level, so a second press would be needed to get home.
             t.Tap("Canvas/Gameplay/Content/HideUI");
         },
         "", "display"},
        {"lose pop-up",
         [](BackKeyTable& t) {
             t.PlayFromHome();
             t.LoseLevel();
             // The pop-up does not come at once after the loss, so the time is let pass before the
             // screens are read.
             t.Seconds(3.5f);
         },
         "lose", "home"},
        {"win pop-up",
         [](BackKeyTable& t) {
             t.PlayFromHome();
             t.WinLevel();
             t.Seconds(6.0f);
         },
         "win", "home"},
        {"grid from the win pop-up",
         [](BackKeyTable& t) {
             t.PlayFromHome();
             t.WinLevel();
             t.Seconds(6.0f);
             // The grid replaces the win pop-up and does not lie over it, so the key leads to home
             // here and not back to the win.
             t.Tap("Canvas/Win/Content/Levels");
         },
         "level", "home"},
        {"coming soon after the last level",
         [](BackKeyTable& t) {
             // Map ids count from 0, so the last one is the size less one. Winning it leaves no
             // next level, and the Next button opens the coming-soon screen.
             VC::SetCurrentMapId(static_cast<int>(GameplayController::instance->listMapId.size()) - 1);
             t.PlayFromHome();
             t.WinLevel();
             t.Seconds(4.0f);
             t.Tap("Canvas/Win/Content/Next");
         },
         "soon", "home"},
        {"rating prompt over the win pop-up",
         [](BackKeyTable& t) {
             t.PlayFromHome();
             t.WinLevel();
             t.Seconds(6.0f);
             // Opened directly, because SetUp has marked the game as rated and the prompt would
             // not come by itself.
             PanelRate::instance->Show(false);
         },
         "win rate", "win"},
        {"loading screen over home", [](BackKeyTable&) { PanelLoading::instance->PanelBase::Show(false); },
         "home loading", "home loading"},
        {"cross-promotion prompt over home",
         [](BackKeyTable&) { PanelPush::instance->PanelBase::Show(false); }, "home push", "home"},
        {"shop over home", [](BackKeyTable& t) { t.Tap("Canvas/Home/Content/Buttons/Shop"); }, "home shop",
         "home"},
        {"congratulation over the shop",
         [](BackKeyTable& t) {
             t.Tap("Canvas/Home/Content/Buttons/Shop");
             PanelShop::instance->pnlCongrat->Show(false);
         },
         "home shop congrat", "home shop"},
        {"settings over home", [](BackKeyTable& t) { t.Tap("Canvas/Home/Content/Buttons/Settings"); },
         "home settings", "home"},
        {"developer panel over home", [](BackKeyTable&) { PanelHack::instance->Show(false); },
         "home developer", "home"},
        {"skin offer in play",
         [](BackKeyTable& t) {
             // Both values are set to 5, which makes the offer appear when play starts. The loop
             // puts the map id back to 0 for each case.
             VC::SetCurrentMapId(5);
             VC::SetLastLevelShowOfferSkin(5);
             t.Tap("Canvas/Home/Content/Play");
             t.Seconds(0.5f);
         },
         "display offer", "display"},
        {"congratulation over a level",
         [](BackKeyTable& t) {
             VC::SetCurrentMapId(5);
             VC::SetLastLevelShowOfferSkin(5);
             SkinController::SetCurrentSkinOfferId(1);  // thorn, free: the congratulation follows at once
             t.Tap("Canvas/Home/Content/Play");
             t.Seconds(0.5f);
             // Taking the skin closes the offer, so only the congratulation stays over the level
             // and one press returns to play.
             t.Tap("Canvas/OfferSkin/Content/Card/Take");
         },
         "display congrat", "display"},
        // Last: a pop-up that blocks play until its own button finds the connection keeps the key.
        {"offline pop-up in play",
         [](BackKeyTable& t) {
             Platform::Reachability::Reset();
             // A probe that always answers false makes the device look offline. It stays in place
             // after this case, which would disturb any case that followed.
             Platform::Reachability::SetInterfaceProbe([] { return false; });
             t.Tap("Canvas/Home/Content/Play");
             t.Seconds(1.0f);
         },
         "display network", "display network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from home alone. Home is shown first, then the other screens are
        // closed, whatever the previous case left open.
        PanelHome::instance->Show(false);
        // The qualified PanelBase::Hide skips any override, so a panel's own reaction to closing
        // does not run. The network pop-up is not in this list, so nothing here would clear it for
        // a further case.
        for (PanelBase* p : std::initializer_list<PanelBase*>{
                 PanelLevel::instance, PanelComingSoon::instance, PanelGameplay::instance, PanelWin::instance,
                 PanelLose::instance, PanelRate::instance, PanelLoading::instance, PanelPush::instance,
                 PanelShop::instance, PanelOfferSkin::instance, PanelShop::instance->pnlCongrat.Get(),
                 PanelSetting::instance, PanelHack::instance})
            if (p) p->PanelBase::Hide(false);
        // The notice is not a panel, so the loop above does not reach it.
        PanelLevel::instance->ButtonHideNoticeChallenge();
        // Some cases move to map 5 or to the last map; without this the next one would start play
        // there.
        VC::SetCurrentMapId(0);
        Frames(3);
        c.open(*this);
        Frames(2);
        // Stops the whole test when the screen was not reached, since a press from a wrong
        // starting point says nothing. The check after the press only records a failure and goes
        // on.
        ASSERT_EQ(Screens(), c.before);
        // True means that the key was taken. This is asked even where nothing changes, as on home
        // alone or under the loading screen.
        EXPECT_TRUE(BackKey::Press());
        Frames(3);
        EXPECT_EQ(Screens(), c.after);
    }
}
