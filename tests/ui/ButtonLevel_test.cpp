// The level button view: its number, its face per state (the current level hides the number) and the
// offer mark with a skin's hand.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "skins/SkinController.h"
#include "ui/ButtonLevel.h"

using namespace Platform;
using namespace Assets::Larkspan::Script;

namespace {

// Builds the button's small tree by hand. Number and mark are child objects of their own, because
// each is switched on and off without touching the button itself.
class ButtonLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        GameObject* root = GameObject::Create("Level");
        GameObject* number = GameObject::Create("Number");
        GameObject* mark = GameObject::Create("Mark");
        number->transform().SetParent(&root->transform());
        mark->transform().SetParent(&root->transform());
        button = root->AddComponent<ButtonLevel>();
        button->imgBg = root->AddComponent<Image>();
        button->txtLevelID = number->AddComponent<Text>();
        button->imgMarkOffer = mark->AddComponent<Image>();
        button->sprLock = "lock.svg";
        button->sprUnlock = "open.svg";
        button->sprPlaying = "current.svg";
    }
    void TearDown() override { Engine::Instance().Reset(); }
    // Reads the number object's own switch, which does not depend on whether its parents are
    // active.
    bool NumberShown() const { return button->txtLevelID->gameObject().activeSelf(); }
    ButtonLevel* button = nullptr;
};

}  // namespace

TEST_F(ButtonLevelTest, ShowsTheOneBasedNumberAndAFacePerState) {
    // Config takes an index counted from 0, while the text shows the level counted from 1.
    button->Config(0);
    EXPECT_EQ(button->txtLevelID->text, "1");
    button->Config(46);
    EXPECT_EQ(button->txtLevelID->text, "47");
    enum class State { Lock, Unlock, Playing };
    struct Case {
        State state;
        const char* face;
        bool number;
    };
    // Lock and Unlock each come right after Playing, which hid the number. They therefore have to
    // bring it back and cannot rely on it still being shown.
    const Case cases[] = {{State::Playing, "current.svg", false},
                          {State::Lock, "lock.svg", true},
                          {State::Playing, "current.svg", false},
                          {State::Unlock, "open.svg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        if (c.state == State::Lock) button->ConfigLock();
        if (c.state == State::Unlock) button->ConfigUnlock();
        if (c.state == State::Playing) button->ConfigPlaying();
        EXPECT_EQ(button->imgBg->sprite, c.face);
        EXPECT_EQ(NumberShown(), c.number);
    }
}

TEST_F(ButtonLevelTest, TheOfferMarkShowsTheSkinsHandAndIgnoresUnknownSkins) {
    auto& skins = SkinController::GetListSkinInfo();
    // The skin list is shared by the whole process, so a full copy is kept and put back at the
    // end. The checks between are EXPECTs, which let the test run on to that last line even when
    // one fails.
    const auto saved = skins;
    // Three entries make index 2 valid and leave 999 far outside the list.
    skins.resize(3);
    skins[2].skinSpr = "sprites/skin_crab.svg";
    button->TurnImgMarkOffer(true, 2);
    EXPECT_TRUE(button->imgMarkOffer->gameObject().activeSelf());
    EXPECT_EQ(button->imgMarkOffer->sprite, skins[2].skinSpr);
    button->TurnImgMarkOffer(true, 999);  // keeps the last hand
    EXPECT_EQ(button->imgMarkOffer->sprite, skins[2].skinSpr);
    button->TurnImgMarkOffer(false, 2);
    EXPECT_FALSE(button->imgMarkOffer->gameObject().activeSelf());
    skins = saved;
}
