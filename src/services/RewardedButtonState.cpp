/*
 * Asks the facade again on every frame and turns the answer into the badge and the fade, keeping
 * no result in between.
 */
#include "services/RewardedButtonState.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "services/CC_Interface.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(RewardedButtonState)

bool RewardedButtonState::ShowsNotAvailable() const {
    // A missing facade counts as not available.
    const bool available = CC_Interface::current && CC_Interface::current->RewardedVideosAvailable();
    const Platform::GameObject* paid = whenActive.Get();
    return !available && (!paid || paid->activeSelf());
}

void RewardedButtonState::Refresh() {
    const bool show = ShowsNotAvailable();
    // Refresh runs each frame, so the badge is switched only on a change.
    if (Platform::GameObject* badge = notAvailable.Get(); badge && badge->activeSelf() != show)
        badge->SetActive(show);
    if (Platform::CanvasGroup* g = group.Get()) g->alpha = show ? std::clamp(dimmedAlpha, 0.0f, 1.0f) : 1.0f;
}

}  // namespace Assets::Larkspan::Script
