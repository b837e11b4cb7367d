// The shop, the skin offer over a level and the congratulation, played through the shipped screens: every
// way out of the offer gives the round back once and leaves the stored skin states as it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "GameWorld.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/RewardedVideoProvider.h"
#include "progress/VariableController.h"
#include "services/CC_Ads.h"
#include "skins/SkinController.h"
#include "ui/BackKey.h"
#include "ui/PanelHome.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelShop.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using Platform::Prefs;
using Provider = Platform::RewardedVideoProvider;
using VC = VariableController;
using SC = SkinController;

namespace {

constexpr const char* kOffer = "Canvas/OfferSkin/Content";
constexpr const char* kCongrat = "Canvas/Congrat/Content";
constexpr const char* kShop = "Canvas/Shop/Content";

// Fixture for the shop, the offer and the congratulation. Tests move through the screens by taps
// and check three things against each other: the stored state of a skin, the label or pop-up on
// screen, and the sprite of the hand in the level.
class SkinShop : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        SC::Unload();  // the catalogue is read afresh from this test's assets
        // Set after GameWorld::SetUp so that the base cannot overwrite it. The tests here answer
        // the offer themselves.
        declineSkinOffer = false;
        VC::SetIsRate(true);
        VC::SetIsShowPushFirst(true);
    }
    void TearDown() override {
        SC::Unload();
        GameWorld::TearDown();
    }
    // The level of index 5 (the first that offers a skin) started from the home screen, the offer over i
    void OpenOffer() {
        // Stored before the tap on Play, which starts the current level. Index 5 is the sixth
        // level; tests that want no offer use lower indexes.
        VC::SetCurrentMapId(5);
        Tap("Canvas/Home/Content/Play");
        // Stops at the first frame that shows the offer and gives up after 30, so a missing offer
        // fails in the assert below and does not hang the test.
        for (int i = 0; i < 30 && !Shown(kOffer); ++i) Frames(1);
        ASSERT_TRUE(Shown(kOffer));
        Frames(2);
        // The level is already loaded beneath the offer but its round is held, which is the state
        // every way out has to undo.
        ASSERT_EQ(gc().gameState, GameState::pause);
        ASSERT_TRUE(gc().mapController);
    }
    // Videos become ready only as frames run. A test that expects one to play must wait here
    // first, since a tap without a ready video starts none.
    void WaitForVideo() {
        for (int i = 0; i < 300 && !CC_Ads::Current->IsReady(); ++i) Frames(1);
        ASSERT_TRUE(CC_Ads::Current->IsReady());
    }
    // Turns a catalogue id into the path of its shop entry, named after the skin: id 1 gives "Skin
    // thorn". The ids used in this file are 0 classic, 1 thorn, 2 noel, 5 crab, 9 zombie and 10
    // ironMan.
    std::string Entry(int id) const {
        return std::string(kShop) + "/Card/Skins/Viewport/Grid/Skin " +
               SC::NameOf(SC::GetSkinInfo(id).skinName);
    }
    // 0 is the bottom of the list. The frames afterwards let the entries reach their new places,
    // so that the next tap meets the right one.
    void ScrollShop(float vertical) {
        Object(std::string(kShop) + "/Card/Skins")
            .GetComponent<Platform::ScrollRect>()
            ->SetVerticalNormalizedPosition(vertical);
        Frames(2);
    }
    // Without a hand renderer this gives an empty string, so a comparison fails with a readable
    // message and no null pointer is followed.
    std::string Hand() const { return gc().renderNut ? gc().renderNut->sprite : ""; }
};

}  // namespace

TEST_F(SkinShop, EveryWayOutOfTheOfferResumesTheRoundOnce) {
    // One row per way out of the offer: the state to prepare, the action that leaves, and what
    // must be stored and worn afterwards.
    struct Exit {
        const char* what;
        bool thornUnlocked;  // the offer is noel's (a video) instead of thorn's (free)
        bool videoReady;
        std::function<void()> leave;
        const char* worn;  // the skin worn afterwards
        int nextOfferId;   // CurrentSkinOfferId afterwards
    };
    // Both helpers return the action without running it, because each row needs a freshly opened
    // game first. The inner lambdas copy their arguments, which no longer exist by the time the
    // row is played.
    auto tap = [this](const char* path) { return [this, path] { Tap(path); }; };
    auto watch = [this](bool toTheEnd) {
        return [this, toTheEnd] {
            Tap("Canvas/OfferSkin/Content/Card/Take");
            ASSERT_TRUE(Provider::IsShowing());
            // 5.2 seconds runs past the end of the video and earns the skin, while 2 seconds
            // leaves it unfinished.
            Seconds(toTheEnd ? 5.2f : 2.0f);
            EXPECT_EQ(gc().gameState, GameState::pause) << "paused through the video";
            Provider::CloseVideo();
            Frames(2);
            // A video closed early brings no congratulation, so there is nothing more to tap and
            // the round must already be on its way back.
            if (!toTheEnd) return;
            ASSERT_TRUE(Shown(kCongrat));
            Seconds(1.0f);
            EXPECT_EQ(gc().gameState, GameState::pause) << "paused through the congratulation";
            EXPECT_EQ(Hand(), "sprites/skin_noel.svg") << "the running level wears it at once";
            Tap("Canvas/Congrat/Content/Card/Ok");
        };
    };
    // Taking an offer leaves CurrentSkinOfferId where it was, whether or not the skin was earned:
    // thorn stays at 1 and noel at 2. Only declining or the back key moves on, from 2 to 3.
    const Exit exits[] = {
        {"take thorn, free", false, false,
         [this] {
             Tap("Canvas/OfferSkin/Content/Card/Take");
             ASSERT_TRUE(Shown(kCongrat));
             EXPECT_EQ(gc().gameState, GameState::pause);
             Tap("Canvas/Congrat/Content/Card/Ok");
         },
         "thorn", 1},
        {"take thorn, back key on the congratulation", false, false,
         [this] {
             Tap("Canvas/OfferSkin/Content/Card/Take");
             ASSERT_TRUE(Shown(kCongrat));
             EXPECT_TRUE(BackKey::Press());
         },
         "thorn", 1},
        {"take noel, video watched", true, true, watch(true), "noel", 2},
        {"take noel, video closed early", true, true, watch(false), "classic", 2},
        {"take noel, back key during the video", true, true,
         [this] {
             Tap("Canvas/OfferSkin/Content/Card/Take");
             ASSERT_TRUE(Provider::IsShowing());
             // While the video is showing the back key belongs to the provider, so it is sent
             // there and not to the game's own BackKey.
             EXPECT_TRUE(Provider::OnBackPressed());
             Frames(2);
         },
         "classic", 2},
        {"take noel, no video", true, false, tap("Canvas/OfferSkin/Content/Card/Take"), "classic", 2},
        {"decline", true, false, tap("Canvas/OfferSkin/Content/Card/NoThanks"), "classic", 3},
        {"back key", true, false, [] { EXPECT_TRUE(BackKey::Press()); }, "classic", 3},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.what);
        // Each row gets a world of its own, because skins, offer id and video state are all
        // changed by the row before.
        TearDown();
        SetUp();
        // Written before Open so the game starts with thorn already owned. The offer then passes
        // over id 1 and shows noel, id 2.
        if (e.thornUnlocked) Prefs::SetString("thorn", "isUnlock");
        // Set before Open, so that no load can succeed first. The large number outlasts the
        // attempts made during a row.
        if (!e.videoReady) Provider::FailNextLoads(1000);
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NO_FATAL_FAILURE(OpenOffer());
        EXPECT_EQ(SC::CurrentSkinOfferId(), e.thornUnlocked ? 2 : 1);
        EXPECT_EQ(VC::LastLevelShowOfferSkin(), 10);
        if (e.videoReady) {
            ASSERT_NO_FATAL_FAILURE(WaitForVideo());
        }
        // The counter is compared with its value before leaving. Exactly one more catches a round
        // that is never given back as well as one given back twice.
        const int before = PanelOfferSkin::instance->roundsResumed;
        // An ASSERT inside the action leaves only that lambda. The wrapper ends the test here,
        // before the checks below run on a half-finished exit.
        ASSERT_NO_FATAL_FAILURE(e.leave());
        Frames(3);
        EXPECT_FALSE(Shown(kOffer));
        EXPECT_FALSE(Shown(kCongrat));
        EXPECT_EQ(gc().gameState, GameState::play);
        EXPECT_EQ(PanelOfferSkin::instance->roundsResumed, before + 1);
        EXPECT_EQ(SC::NameOf(SC::Catalogue().lastSkinUsed), e.worn);
        // The name is compared as a std::string because two character pointers would compare
        // addresses. Classic has no sprite of the pattern used by the others, for example
        // sprites/skin_thorn.svg, and falls back to the default hand.
        EXPECT_EQ(Hand(), e.worn == std::string("classic") ? SC::kDefaultHandSprite
                                                           : "sprites/skin_" + std::string(e.worn) + ".svg");
        EXPECT_EQ(SC::CurrentSkinOfferId(), e.nextOfferId);
        // Wearing a new skin writes two states: the new one is in use and classic becomes merely
        // unlocked. If nothing was earned, neither key may exist.
        if (e.worn != std::string("classic")) {
            EXPECT_EQ(Prefs::GetString(e.worn), "isUse");
            EXPECT_EQ(Prefs::GetString("classic"), "isUnlock");
        } else {
            EXPECT_FALSE(Prefs::HasKey("classic"));
            EXPECT_FALSE(Prefs::HasKey("noel"));
        }
        // Play goes on: the next frames leave the round alone.
        Frames(10);
        EXPECT_EQ(gc().gameState, GameState::play);
    }
}

TEST_F(SkinShop, TheShopListsEverySkinWithItsStateAndWearsThem) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Tap("Canvas/Home/Content/Buttons/Shop");
    ASSERT_TRUE(Shown(kShop));
    const auto& list = SC::GetListSkinInfo();
    // The hidden template that the entries are made from is not counted, so the buttons match the
    // catalogue one to one.
    ASSERT_EQ(PanelShop::instance->listBtnSkin.size(), list.size());
    EXPECT_FALSE(Shown(std::string(kShop) + "/Card/Skins/Viewport/Grid/Entry"));  // the template
    EXPECT_EQ(TextOf(Entry(0) + "/Action/Face/Label"), "USED");
    EXPECT_EQ(TextOf(Entry(1) + "/Action/Face/Label"), "GET");
    EXPECT_FALSE(Shown(Entry(1) + "/Action/Face/Video"));  // thorn is free
    EXPECT_TRUE(Shown(Entry(5) + "/Action/Face/Video"));
    EXPECT_FALSE(Shown(Entry(5) + "/Action/Face/Coin"));

    // thorn: worn at once, with the congratulation.
    Tap(Entry(1) + "/Action/Face");
    ASSERT_TRUE(Shown(kCongrat));
    EXPECT_EQ(Object("Canvas/Congrat/Content/Card/Skin").GetComponent<Platform::Image>()->sprite,
              "sprites/skin_thorn.svg");
    Tap("Canvas/Congrat/Content/Card/Ok");
    EXPECT_FALSE(Shown(kCongrat));
    EXPECT_TRUE(Shown(kShop));
    EXPECT_EQ(TextOf(Entry(1) + "/Action/Face/Label"), "USED");
    EXPECT_EQ(TextOf(Entry(0) + "/Action/Face/Label"), "USE IT");
    EXPECT_EQ(Prefs::GetString("thorn"), "isUse");

    // classic again: free to wear, no congratulation; the worn entry does nothing.
    Tap(Entry(0) + "/Action/Face");
    EXPECT_FALSE(Shown(kCongrat));
    EXPECT_EQ(Prefs::GetString("classic"), "isUse");
    EXPECT_EQ(Prefs::GetString("thorn"), "isUnlock");
    Tap(Entry(0) + "/Action/Face");
    EXPECT_EQ(Prefs::GetString("classic"), "isUse");

    // crab without a video: stays locked.
    Provider::FailNextLoads(1000);
    Tap(Entry(5) + "/Action/Face");
    Frames(3);
    EXPECT_FALSE(Shown(kCongrat));
    EXPECT_FALSE(Prefs::HasKey("crab"));

    // Closed and opened in another language, the labels follow.
    Tap(std::string(kShop) + "/Card/Close");
    EXPECT_FALSE(Shown(kShop));
    ASSERT_TRUE(Platform::Localization::LoadTables());
    ASSERT_TRUE(Platform::Localization::SetCurrentLanguage("German"));
    Tap("Canvas/Home/Content/Buttons/Shop");
    // One entry for each state: classic is worn, thorn is owned from the steps above, and noel is
    // still locked.
    EXPECT_EQ(TextOf(Entry(0) + "/Action/Face/Label"), "ANGELEGT");
    EXPECT_EQ(TextOf(Entry(1) + "/Action/Face/Label"), "ANLEGEN");
    EXPECT_EQ(TextOf(Entry(2) + "/Action/Face/Label"), "HOLEN");
    EXPECT_TRUE(BackKey::Press());
    EXPECT_FALSE(Shown(kShop));
}

TEST_F(SkinShop, ALockedEntrysShortLabelIsDrawnAtItsFullSize) {
    // Beside the video mark the label box must still hold a short word such as "HOLEN" unshrunk.
    ASSERT_NO_FATAL_FAILURE(Open(true));
    ASSERT_TRUE(Platform::Localization::LoadTables());
    for (const char* language : {"English", "German", "Portuguese"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Platform::Localization::SetCurrentLanguage(language));
        Tap("Canvas/Home/Content/Buttons/Shop");
        ASSERT_TRUE(Shown(kShop));
        auto* label = Object(Entry(5) + "/Action/Face/Label").GetComponent<Platform::Text>();
        ASSERT_NE(label, nullptr);
        // The label is laid out at once, so the measured size belongs to the current language and
        // not to the last drawn frame.
        ASSERT_TRUE(label->Refresh());
        const float full = label->MeasureWidth(label->text);
        // A width of zero would let the next check pass without proving anything.
        ASSERT_GT(full, 0.0f);
        // The width is compared with that of the unshrunk text, with 5 percent to spare: a word
        // 100 wide must be drawn at least 95 wide.
        EXPECT_GE(label->renderedSize().x, full * 0.95f) << label->text;
        Frames(2);
        SaveFrame(std::string("shop_") + language);
        Tap(std::string(kShop) + "/Card/Close");
    }
}

TEST_F(SkinShop, AShopVideoWatchedToItsEndUnlocksAndWearsTheSkin) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(WaitForVideo());
    Tap("Canvas/Home/Content/Buttons/Shop");
    // Entry 10 lies below the visible part of the list and cannot be tapped until it is scrolled
    // into view.
    ScrollShop(0.0f);  // the last row
    Tap(Entry(10) + "/Action/Face");
    ASSERT_TRUE(Provider::IsShowing());
    Seconds(5.2f);
    Provider::CloseVideo();
    Frames(2);
    ASSERT_TRUE(Shown(kCongrat));
    EXPECT_EQ(Prefs::GetString("ironMan"), "isUse");
    EXPECT_EQ(TextOf(Entry(10) + "/Action/Face/Label"), "USED");
    Tap("Canvas/Congrat/Content/Card/Ok");
    EXPECT_TRUE(Shown(kShop));
    Tap(std::string(kShop) + "/Card/Close");
    // Index 1 lies before the first level that offers a skin, so play starts without a pop-up in
    // the way.
    VC::SetCurrentMapId(1);
    PlayFromHome();
    EXPECT_EQ(Hand(), "sprites/skin_ironMan.svg");
}

namespace {
// The skins' own colours on the 540 x 960 pictures.
bool Skin(Rgb c) {  // a saturated red, green or orange of a skin picture
    // Strong colour means a wide gap between the largest and smallest channel. For example (200,
    // 60, 40) has a gap of 160 and counts, while a cream (250, 240, 215) has only 35 and does not.
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo > 90 && hi > 150;
}
bool Card(Rgb c) {  // the cream card of a pop-up
    // The limits fall from red to blue to allow for the warm tint. Plain white passes too, so this
    // is a test for a bright surface and not for one exact colour.
    return c.r > 235 && c.g > 225 && c.b > 200;
}
}  // namespace

TEST_F(SkinShop, TheSkinScreensLookRight) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    Tap("Canvas/Home/Content/Buttons/Shop");
    Frames(5);
    const std::string first = SaveFrame("shop_first");
    // The numbers are the corners of the searched box, 460 by 780 pixels here. The limit of 20000
    // is about 6 percent of it: a floor that shows the card is there, not a measure of its size.
    EXPECT_GT(Count(first, 40, 120, 500, 900, Card), 20000) << "the shop's card";
    EXPECT_GT(Count(first, 40, 120, 500, 900, Skin), 3000) << "skin pictures";
    ScrollShop(0.0f);
    const std::string last = SaveFrame("shop_last");
    EXPECT_GT(Count(last, 40, 120, 500, 900, Skin), 3000) << "skin pictures";
    Tap(Entry(1) + "/Action/Face");
    Seconds(0.6f);
    SaveFrame("congrat_shop");
    Tap("Canvas/Congrat/Content/Card/Ok");
    Tap(std::string(kShop) + "/Card/Close");

    // Zombie, id 9, is made the next offer. Both values have to be stored before OpenOffer starts
    // the level, since the offer is chosen then.
    Prefs::SetString("zombie", "isLockAds");
    SC::SetCurrentSkinOfferId(9);
    ASSERT_NO_FATAL_FAILURE(OpenOffer());
    Seconds(0.5f);
    const std::string offer = SaveFrame("offer_over_level");
    EXPECT_GT(Count(offer, 60, 250, 480, 700, Card), 20000) << "the offer's card";
    // The box is narrowed to the middle of the card, so that coloured parts elsewhere cannot stand
    // in for the hand.
    EXPECT_GT(Count(offer, 170, 330, 370, 540, Skin), 1500) << "the zombie hand";
}

TEST_F(SkinShop, ALevelIsPlayedWithTheWornSkinToItsResultPopUp) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    int n = 0;
    for (SC::SkinName skin : {SC::SkinName::robot, SC::SkinName::crab, SC::SkinName::ironMan}) {
        const std::string name = SC::NameOf(skin);
        SCOPED_TRACE(name);
        SC::SetSkinToUsed(skin);
        // The three skins are played on indexes 0, 1 and 2, all below the first level with an
        // offer, so no pop-up covers the picture.
        VC::SetCurrentMapId(n++);
        PanelHome::instance->Show(false);
        PlayFromHome();
        EXPECT_EQ(Hand(), "sprites/skin_" + name + ".svg");
        // The last argument keeps the finger down, so the picture shows the arm stretched out in
        // the worn skin. The Up at the same point then ends the drag.
        Drag({{-1.0f, -2.0f}, {1.6f, -0.4f}}, false);
        SaveFrame("level_with_" + name);
        Up({1.6f, -0.4f});
        Frames(2);
        // Brings the home screen back over the unfinished level, so that the next PlayFromHome
        // finds its Play button.
        PanelHome::instance->Show(false);
    }
    // The result pop-up frames the level with the hand carrying the reward home in the worn skin.
    VC::SetCurrentMapId(0);
    PlayFromHome();
    WinLevel();
    EXPECT_EQ(Hand(), "sprites/skin_ironMan.svg");  // no second sprite: the hand itself carries it
    // The result pop-up does not come up at once after a win, so time is left for it before the
    // picture is taken.
    Seconds(4.0f);
    SaveFrame("win_with_ironMan");
}
