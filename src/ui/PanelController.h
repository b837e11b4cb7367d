#pragma once
// Puts the screens into their start-up state, holds play paused while a modal pop-up is open, and decides
// when the rating and cross-promotion prompts open.

#include <vector>

#include "platform/core/Component.h"
#include "progress/GameTypes.h"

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
    // A modal pop-up that opens takes the round: the state found when the first holder opened is kept and
    // the round pauses; when the last holder closes, that state comes back (a won or lost round stays so).
    // Taking twice or giving without having taken changes nothing. Without a controller only the pause
    // is set.
    static void HoldRound(const void* holder);
    static void GiveBackRound(const void* holder);
    // Counts a turn of the cross-promotion prompt and opens it when due (in PanelControllerPrompts.cpp).
    void CheckPush();
    // Counts a turn of the rating prompt and opens it when due, until five stars are given.
    void CheckRate();

  private:
    std::vector<const void*> holders_;        // the open pop-ups that hold the round
    GameState heldState_ = GameState::pause;  // what the round goes back to when the last one closes
};

}  // namespace Assets::Larkspan::Script
