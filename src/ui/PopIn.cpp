/*
 * Each enable restarts the card's growth from fromScale to 1, and a CanvasGroup on the same object
 * fades in during the first half of that time.
 */
#include "ui/PopIn.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(PopIn)

void PopIn::OnEnable() {
    Platform::Transform& t = transform();
    // A quick hide and show could leave the last growth running against the new one.
    Platform::Tween::Kill(t);
    t.SetLocalScale({fromScale, fromScale, 1.0f});
    Platform::Tween::Scale(t, Platform::Vector3{1.0f, 1.0f, 1.0f}, seconds)
        .SetEase(Platform::Ease::OutBack)
        .SetUnscaledTime();
    if (Platform::CanvasGroup* group = gameObject().GetComponent<Platform::CanvasGroup>()) {
        group->alpha = 0.0f;
        Platform::Tween::Fade(*group, 1.0f, seconds * 0.5f).SetUnscaledTime();
    }
}

}  // namespace Assets::Larkspan::Script
