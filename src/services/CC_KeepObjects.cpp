/*
 * Marks the owning object on waking, so that loading another scene does not destroy it.
 */
#include "services/CC_KeepObjects.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CC_KeepObjects)

void CC_KeepObjects::Awake() {
    Platform::GameObject::DontDestroyOnLoad(&gameObject());
}

}  // namespace Assets::Larkspan::Script
