#include "platform/gui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Platform {

LONGARM_COMPONENT(CanvasGroup)

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        groups.clear();
        t->gameObject().GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            e.alpha *= g->alpha > 0.0f ? std::min(g->alpha, 1.0f) : 0.0f;  // NaN counts as 0
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace Platform
