/*
 * The first keeper to wake claims the static pointer and persists; later ones destroy their own
 * object.
 */
#include "ui/MainCamKeepObj.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(MainCamKeepObj)

void MainCamKeepObj::Awake() {
    if (instance) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    Platform::GameObject::DontDestroyOnLoad(&gameObject());
}

void MainCamKeepObj::OnDestroy() {
    // A dying duplicate must not clear the survivor's pointer.
    if (instance == this) instance = nullptr;
}

}  // namespace Assets::Larkspan::Script
