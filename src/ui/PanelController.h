#pragma once
// Puts the screens into their start-up state, holds play paused while a modal pop-up is open, and decides
// when the rating and cross-promotion prompts open.

#include "platform/core/Component.h"

namespace Assets::Larkspan::Script {

class PanelController : public Platform::Component {
  public:
    static inline PanelController* instance = nullptr;

    void Awake() override;
    // Hides every screen in the start-up order (the home screen opens itself).
    void Start() override;
    // A modal pop-up that is visible keeps the round paused, every frame.
    void Update() override;
    void OnDestroy() override;
    // True while a pop-up that stops play is visible (rating, cross-promotion, offline, skin offer).
    static bool ModalPopupVisible();
    // Counts a turn of the cross-promotion prompt and opens it when due (in PanelControllerPrompts.cpp).
    void CheckPush();
    // Counts a turn of the rating prompt and opens it when due, until five stars are given.
    void CheckRate();
};

}  // namespace Assets::Larkspan::Script
