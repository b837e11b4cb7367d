// The base panel shows and hides its content and backdrop, with one click sound per flagged call.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/SoundMusicController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "ui/PanelBase.h"

using namespace Platform;
using namespace Assets::Larkspan::Script;

namespace {

// Builds one panel by hand in an empty engine: a root carrying the component, its content as a
// child, a separate backdrop and a sound controller. The controller keeps its requests by name, so
// clicks are counted without playing audio.
class PanelBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears objects left by earlier tests, including any sound controller still registered as
        // the shared instance.
        Engine::Instance().Reset();
        GameObject* root = GameObject::Create("panel");
        content = GameObject::Create("content");
        content->transform().SetParent(&root->transform());
        // Not handed to the panel here, so a test without a backdrop is the default case.
        backdrop = GameObject::Create("backdrop");
        panel = root->AddComponent<PanelBase>();
        panel->thisPanelPopup = content;
        sound = GameObject::Create("sound")->AddComponent<SoundMusicController>();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    long Clicks() const {
        return std::count(sound->requests.begin(), sound->requests.end(), "PlaySoundClickButton");
    }

    GameObject* content = nullptr;
    GameObject* backdrop = nullptr;
    PanelBase* panel = nullptr;
    SoundMusicController* sound = nullptr;
};

}  // namespace

TEST_F(PanelBaseTest, ShowTwicePlaysTwoClicksAndStaysVisible) {
    panel->Hide(false);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(Clicks(), 0);
    panel->Show(true);
    // The panel is already open, yet the flag still earns a second click.
    panel->Show(true);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(PanelBaseTest, BackdropFollowsTheContentWhenSet) {
    panel->imgBgBase = backdrop;
    panel->Hide(true);
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_FALSE(content->activeSelf());
    panel->Show(false);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_TRUE(content->activeSelf());
    // The one click comes from Hide(true); Show(false) adds none.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(PanelBaseTest, SilentWithoutASoundController) {
    GameObject::Destroy(&sound->gameObject());
    // Destruction is completed by running a frame, after which the shared instance reads null.
    Engine::Instance().Frame(0.016);
    EXPECT_EQ(SoundMusicController::instance, nullptr);
    // Asks for a click with no controller present; the panel must still open.
    panel->Show(true);
    EXPECT_TRUE(panel->IsVisible());
}
