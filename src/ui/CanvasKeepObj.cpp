#include "ui/CanvasKeepObj.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CanvasKeepObj)

void CanvasKeepObj::Awake() {
    if (instance) {
        // Marked for destruction now: the rest of this object and everything below it never wakes.
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    Platform::GameObject::DontDestroyOnLoad(&gameObject());
}

void CanvasKeepObj::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace Assets::Larkspan::Script
