/*
 * Polls the preference store every frame and mirrors its unsaved state in the group's alpha, so no
 * other code has to switch the note.
 */
#include "ui/SaveNotice.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/prefs/Prefs.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(SaveNotice)

void SaveNotice::Awake() {
    if (!instance) instance = this;
    if (Platform::CanvasGroup* g = group.Get()) {
        g->blocksRaycasts = false;
        g->interactable = false;
    }
    // Sets the alpha at once instead of leaving the scene's value until the first update.
    Update();
}

void SaveNotice::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveNotice::Update() {
    if (Platform::CanvasGroup* g = group.Get()) g->alpha = Platform::Prefs::Unsaved() ? 1.0f : 0.0f;
}

bool SaveNotice::IsShowing() const {
    const Platform::CanvasGroup* g = group.Get();
    return g && g->alpha > 0.0f;
}

}  // namespace Assets::Larkspan::Script
