/*
 * Keeps a single live promotion service behind `current` and stores a 1 in the preferences once
 * the pushed game has been followed, so later checks can tell.
 */
#include "promo/CC_PushMoreGames.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/device/ExternalUrl.h"
#include "platform/prefs/Prefs.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CC_PushMoreGames)

void CC_PushMoreGames::Awake() {
    if (current && current != this) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    current = this;
}

void CC_PushMoreGames::OnDestroy() {
    // A duplicate destroyed by Awake ends here too; the comparison keeps it from clearing the
    // pointer to the surviving service.
    if (current == this) current = nullptr;
}

bool CC_PushMoreGames::CheckDownloadedGame() const {
    return packagePush.empty() || Platform::Prefs::GetInt(keySaveGame + packagePush, 0) == 1;
}

void CC_PushMoreGames::CreateIconPush(Platform::Image* img) {
    (void)img;  // the icon arrives with the promotion feed's downloads
}

void CC_PushMoreGames::OnDownloadedGame() {
    Platform::Prefs::SetInt(keySaveGame + packagePush, 1);
    if (!linkPush.empty()) Platform::ExternalUrl::Open(linkPush);
}

}  // namespace Assets::Larkspan::Script
