// The animated game logo on the shipped scenes: the loading screen's and the home screen's logos play
// "Idle_1" looping from the start and draw; the home screen's seasonal theme picks the logo object and skin
// per platform. With LONGARM_SHOTS=<folder> the pictures are kept there for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameWorld.h"
#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/core/Settings.h"
#include "ui/PanelHome.h"
#include "ui/PanelLoading.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using Platform::SkeletalUiAnimation;

namespace {

bool Teal(Rgb c) {
    return c.g > 150 && c.b > 140 && c.r < 170;
}
bool White(Rgb c) {
    return c.r > 235 && c.g > 230 && c.b > 235;
}

using HomeLogo = GameWorld;

void ExpectIdleLooping(SkeletalUiAnimation* anim, float trackTime) {
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->state(), nullptr);
    const auto* e = anim->state()->GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animation->name, "Idle_1");
    EXPECT_TRUE(e->loop);
    EXPECT_NEAR(e->trackTime, trackTime, 0.02f);
}

TEST_F(HomeLogo, LoadingAndHomeLogosPlayIdleAndDraw) {
    Platform::Settings::Set("skipLoading", "false");
    drawEveryFrame = true;  // as the game does: laid out before the logo's bob tween captures its start
    ASSERT_NO_FATAL_FAILURE(Open(true));
    drawEveryFrame = false;  // the pictures below are drawn when saved
    Platform::Transform* t = PanelLoading::instance->transform().Find("Content/Logo");
    ASSERT_NE(t, nullptr);
    auto* loading = t->gameObject().GetComponent<SkeletalUiAnimation>();
    SkeletalUiAnimation* android = PanelHome::instance->skeletonLogoAndroid.Get();
    SkeletalUiAnimation* ios = PanelHome::instance->skeletonLogoIos.Get();
    ASSERT_NE(android, nullptr);
    ASSERT_NE(ios, nullptr);
    EXPECT_TRUE(android->gameObject().activeInHierarchy()) << "the desktop counts as Android";
    EXPECT_FALSE(ios->gameObject().activeSelf());
    const float startedAt = loading->state()->GetCurrent(0)->trackTime;
    Frames(30);
    ExpectIdleLooping(loading, startedAt + 0.5f);
    ExpectIdleLooping(android, android->state()->GetCurrent(0)->trackTime);

    // The logo sits in the upper part of both screens (430 x 269 output pixels from (55, 131)).
    const std::string shotLoading = SaveFrame("logo_loading");
    EXPECT_GT(Count(shotLoading, 55, 131, 485, 400, Teal), 3000) << "diamond and cuff";
    EXPECT_GT(Count(shotLoading, 55, 131, 485, 400, White), 800) << "glove, sparkles and stripes";
    Seconds(10.2f);
    ASSERT_FALSE(PanelLoading::instance->IsVisible());
    const std::string shotHome = SaveFrame("logo_home");
    EXPECT_GT(Count(shotHome, 55, 131, 485, 420, Teal), 3000);
    EXPECT_GT(Count(shotHome, 55, 131, 485, 420, White), 800);
    Seconds(1.2f);
    SaveFrame("logo_home_later");
}

TEST_F(HomeLogo, SeasonalThemePicksTheLogoPerPlatform) {
    ASSERT_NO_FATAL_FAILURE(Open());
    PanelHome& home = *PanelHome::instance;
    SkeletalUiAnimation* android = home.skeletonLogoAndroid.Get();
    SkeletalUiAnimation* ios = home.skeletonLogoIos.Get();
    ASSERT_NE(android, nullptr);
    ASSERT_NE(ios, nullptr);
    EXPECT_EQ(home.logo, "normal");
    EXPECT_EQ(home.logoHal, "halloween");
    struct Case {
        const char* name;
        EventType type;
        bool onIos;
        bool androidBefore, iosBefore;  // which logo shows before
        const char* skinBefore;
        bool androidAfter, iosAfter;
        const char* skinAfter;  // the iOS logo's skin
    };
    const Case cases[] = {
        {"normal on Android", EventType::normal, false, false, true, "halloween", true, false, "halloween"},
        {"halloween on Android leaves the logos", EventType::halloween, false, false, true, "normal", false,
         true, "normal"},
        {"normal on iOS", EventType::normal, true, true, false, "halloween", false, true, "normal"},
        {"halloween on iOS", EventType::halloween, true, true, false, "normal", false, true, "halloween"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        android->gameObject().SetActive(c.androidBefore);
        ios->gameObject().SetActive(c.iosBefore);
        ASSERT_TRUE(ios->SetSkin(c.skinBefore));
        ios->SetAnimation(0, "Idle_1", false);
        ios->state()->Update(1.0f);
        ios->Refresh();
        ASSERT_GT(std::abs(ios->skeleton()->FindBone("glove")->rotation), 1.0f) << "waving";
        ASSERT_TRUE(ios->ClearAttachment("glove"));

        home.ConfigUIEvent(c.type, c.onIos);
        EXPECT_EQ(android->gameObject().activeSelf(), c.androidAfter);
        EXPECT_EQ(ios->gameObject().activeSelf(), c.iosAfter);
        EXPECT_EQ(ios->skeleton()->skinName(), c.skinAfter);
        // Either way the iOS logo starts over: Idle_1 looping from its slots' setup pose, posed at once.
        ExpectIdleLooping(ios, 0.0f);
        EXPECT_NE(ios->skeleton()->FindSlot("glove")->attachment, nullptr);
        const auto* glove = ios->skeleton()->FindBone("glove");
        EXPECT_EQ(glove->rotation, 0.0f) << "Idle_1 starts at rest";
        EXPECT_EQ(glove->x, 6.0f);
        EXPECT_EQ(ios->skeleton()->InSetupPose(), std::string(c.skinAfter) == "normal")
            << "the halloween skin has art of its own";
    }
}

}  // namespace
