#pragma once
// The home screen: Play, the level select, the shop and the settings; the hub the other screens return to.

#include <string>
#include <vector>

#include "platform/anim/SkeletalUiAnimation.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "progress/GameTypes.h"
#include "ui/ButtonPanelHalloween.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelHome : public PanelBase {
  public:
    static inline PanelHome* instance = nullptr;

    Platform::Ref<Platform::Text> txtLevel;  // optional: the level Play starts ("LEVEL 3")
    Platform::Ref<Platform::Image>
        imgIconGame;  // a promoted game's icon, filled by the cross-promotion service
    // The game logo, one object per platform (this desktop build counts as Android).
    Platform::Ref<Platform::SkeletalUiAnimation> skeletonLogoIos;
    Platform::Ref<Platform::SkeletalUiAnimation> skeletonLogoAndroid;
    std::string logo;     // skin of the iOS logo in the normal theme
    std::string logoHal;  // skin of the iOS logo in the halloween theme
    // The background and the three button faces, and their sprites in either theme.
    Platform::Ref<Platform::Image> imgBg, imgSetting, imgLevel, imgShop;
    std::string sprBgHomeNormal, sprSettingNormal, sprLevelNormal, sprShopNormal;
    std::string sprBgHomeHalloween, sprSettingHalloween, sprLevelHalloween, sprShopHalloween;
    // Optional: the seasonal event button, shown in the halloween theme only.
    Platform::Ref<ButtonPanelHalloween> btnHalloween;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        PanelBase::Fields(f);
        f("txtLevel", txtLevel);
        f("imgIconGame", imgIconGame);
        f("skeletonLogoIos", skeletonLogoIos);
        f("skeletonLogoAndroid", skeletonLogoAndroid);
        f("logo", logo);
        f("logoHal", logoHal);
        f("imgBg", imgBg);
        f("imgSetting", imgSetting);
        f("imgLevel", imgLevel);
        f("imgShop", imgShop);
        f("sprBgHomeNormal", sprBgHomeNormal);
        f("sprSettingNormal", sprSettingNormal);
        f("sprLevelNormal", sprLevelNormal);
        f("sprShopNormal", sprShopNormal);
        f("sprBgHomeHalloween", sprBgHomeHalloween);
        f("sprSettingHalloween", sprSettingHalloween);
        f("sprLevelHalloween", sprLevelHalloween);
        f("sprShopHalloween", sprShopHalloween);
        f("btnHalloween", btnHalloween);
    }
    // Home music with the click flag, the level scene unloaded, then shown.
    void Show(bool playSoundClick) override;
    void Hide(bool playSoundClick) override;
    // Continues the series the player was last in, at its stored index clamped to the list.
    void ButtonPlay();
    // The level select, settings and shop open over this screen (each once it exists).
    void ButtonSelectLv();
    void ButtonSetting();
    void ButtonShop();
    // Opens the more-games link of the cross-promotion service.
    void ButtonMoregames();
    // The games list has loaded: a random game's icon on imgIconGame.
    void OnCbLoadMorgames();
    // The seasonal event button: shown in the halloween theme, it plays the event series from its own stored
    // index (CurrentMapHalloweenID) once the sixth level is reached; locked, or with no event levels,
    // nothing.
    void ButtonEvent();
    // The label of the level Play starts: the term "level" upper-cased and the 1-based index.
    void RefreshLevelLabel();
    // The seasonal theme: the background and the button faces take the theme's sprites; on iOS the iOS
    // logo shows, in the skin `logo` or `logoHal`; on Android the normal theme shows the Android logo
    // instead. Either way the iOS logo restarts "Idle_1" looping on track 0 from its slots' setup pose.
    // The screen applies the theme of the event id (or of the series the player is in) at every Show, and
    // again when the start-up loading screen closes over it with the remote event id stored; the seasonal
    // event button shows, set up, in the halloween theme.
    void ConfigUIEvent(EventType eventType);
    // The theme the screen wears now: halloween when the event id or the current series is halloween.
    static EventType ThemeNow();
    // The same for a given platform (tests check both).
    void ConfigUIEvent(EventType eventType, bool onIos);

  private:
    std::vector<int> loadHandlers_;  // one registration per Show; Hide removes one
    int languageListener_ = 0;       // re-labels the level on a language switch
};

}  // namespace Assets::Larkspan::Script
