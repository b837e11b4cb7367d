#pragma once
// The stand-in's "video": a full-screen modal overlay with a looping placeholder animation, the countdown to
// the reward and a close button; built in code over every other canvas, kept across scene loads.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {

class Button;
class Image;
class Text;

class RewardedVideoOverlay : public Component {
  public:
    static constexpr int kSortingOrder = 30000;  // above every game canvas

    // Builds the overlay (object "RewardedVideoOverlay" in the persistent scene). `onClose` runs when the
    // close button is clicked, `onClick` when the video itself is tapped.
    static RewardedVideoOverlay* Create(std::function<void()> onClose, std::function<void()> onClick);

    // "Reward in N" with N the seconds left rounded up, "Reward earned" at 0; the progress bar fills with
    // the share of `total` seconds watched.
    void SetSecondsLeft(float seconds, float total);
    // Removes the overlay's objects (at the end of the frame).
    void Remove();

    Ref<Text> countdown;
    Ref<Image> progress;  // horizontal fill, 0 at the start, 1 when the reward is earned
    Ref<Button> closeButton;
    Ref<Button> video;  // the animated panel; a tap on it is the video's click

    // Moves the placeholder figures, real time.
    void Update() override;

  private:
    Ref<Image> thief, bag;
    Ref<Image> stars[3];
    float clock_ = 0.0f;
};

}  // namespace Platform
