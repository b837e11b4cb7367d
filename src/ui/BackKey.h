#pragma once
// What the back key (Esc on the desktop, the Android back button) does: it acts on the screen on top.

namespace Assets::Larkspan::Script {

class BackKey {
  public:
    BackKey() = delete;
    // Closes or leaves the top screen, in this order: a modal pop-up keeps the key (it has its own
    // buttons); the coming-soon pop-up goes home; a win or lose pop-up goes home; a hidden display comes
    // back; the display goes home; a finished level waiting for its pop-up keeps the key. False only when
    // the home screen is on top: the game may quit.
    static bool Press();
};

}  // namespace Assets::Larkspan::Script
