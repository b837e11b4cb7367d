#pragma once
// The rating prompt: five stars (four lit at first); five stars store the rating and open the store page,
// any press thanks the player after a second and closes the prompt after four.

#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelRate : public PanelBase {
  public:
    static inline PanelRate* instance = nullptr;
    static constexpr int kStars = 5;
    static constexpr float kThankSeconds = 1.0f;  // after the press, game time
    static constexpr float kCloseSeconds = 4.0f;  // after the press, game time

    // Authored in the scene.
    std::vector<Platform::Ref<Platform::Button>> listBtnStar;  // left to right; star i presses as index i
    std::string goldStar, noStar;                              // lit and unlit star (sprite paths)
    Platform::Ref<Platform::GameObject> popupThankRate, hand, lightGroup;

    std::vector<Platform::Ref<Platform::Image>> listSprStar;  // the first five stars' images, from Awake
    Platform::RoutineHandle hidePopup;                        // the pending automatic close

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Holds the round paused; stars 1 to 4 lit, star 5 unlit; shown.
    void Show(bool playSoundClick) override;
    // Gives the round back as it was when the prompt opened, cancels a pending close, puts the stars, pointer
    // and lights back; hidden.
    void Hide(bool playSoundClick) override;
    // The star with index `amount` (0..4) was pressed; other values are ignored.
    void CheckAmountStarRate(int amount);
    // The close button.
    void ButtonClose();

  private:
    void SetStar(int index, const std::string& sprite);
    void SetStarsInteractable(bool on);
    Platform::RoutineHandle thank_;
};

}  // namespace Assets::Larkspan::Script
