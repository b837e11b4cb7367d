/*
 * Shows one message at a time by driving the group's alpha: Show sets it to 1 and queues a delayed
 * fade to 0, and IsShowing reads that same alpha.
 */
#include "ui/Toast.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(Toast)

void Toast::Awake() {
    if (!instance) instance = this;
    if (Platform::CanvasGroup* g = group.Get()) {
        g->alpha = 0.0f;
        g->blocksRaycasts = false;
        g->interactable = false;
    }
}

void Toast::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Toast::Show(const std::string& message) {
    if (Platform::Text* t = txtMessage.Get()) t->text = message;
    Platform::CanvasGroup* g = group.Get();
    if (!g) return;
    // A fade left from the previous message would still run on its own clock and hide this one
    // early.
    fade_.Kill();
    // Quick in, hold, slow out; real time, so a paused round does not freeze the message.
    g->alpha = 1.0f;
    Platform::Transform& t = g->transform();
    Platform::Tween::Kill(t);
    t.SetLocalScale({0.9f, 0.9f, 1.0f});
    Platform::Tween::Scale(t, Platform::Vector3{1.0f, 1.0f, 1.0f}, 0.18f)
        .SetEase(Platform::Ease::OutBack)
        .SetUnscaledTime();
    fade_ = Platform::Tween::Fade(*g, 0.0f, 0.35f).SetDelay(seconds).SetUnscaledTime();
}

bool Toast::IsShowing() const {
    const Platform::CanvasGroup* g = group.Get();
    return g && g->alpha > 0.0f;
}

const std::string& Toast::message() const {
    // The method returns a reference, so the fallback has to outlive the call.
    static const std::string none;
    const Platform::Text* t = txtMessage.Get();
    return t ? t->text : none;
}

}  // namespace Assets::Larkspan::Script
