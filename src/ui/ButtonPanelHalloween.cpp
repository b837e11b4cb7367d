/*
 * Redraws the event button from the player's progress, working everything out afresh, so Config
 * can be called again after progress or language changes.
 */
#include "ui/ButtonPanelHalloween.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"
#include "platform/localization/Localization.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(ButtonPanelHalloween)

void ButtonPanelHalloween::Config() {
    Platform::Text* note = txtUnlock.Get();
    if (note) {
        const std::string term = "unlock after level 5";
        // Without a translation the English term itself is shown, upper-cased.
        note->text = Platform::Localization::ToUpper(Platform::Localization::GetTerm(term).value_or(term));
    }
    // Ids count from 0: 4 is the fifth level and stays locked, 5 is the sixth and unlocks.
    const bool unlocked = VariableController::HighestMapIdAvailable() > 4;
    if (note) note->gameObject().SetActive(!unlocked);
    Platform::Image* image = imgBg.Get();
    // The note is already up to date here, so it does not depend on the image.
    if (!image) return;
    image->sprite = unlocked ? sprUnlock : sprLock;
    image->SetNativeSize();
    if (auto* rect = image->gameObject().GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, unlocked ? 228.0f : 205.0f});
}

}  // namespace Assets::Larkspan::Script
