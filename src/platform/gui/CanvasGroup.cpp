/*
 * Combines the canvas groups that affect an object by walking from it up to the root. Alphas
 * multiply, so 0.5 below 0.5 gives 0.25, while one false flag is enough to switch hits or
 * interaction off.
 */
#include "platform/gui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/UiKind.h"

namespace Platform {

LONGARM_COMPONENT(CanvasGroup)

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            if (c->destroyPending() || !(UiKindOf(*c) & kUiGroup)) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            e.alpha *= g->alpha > 0.0f ? std::min(g->alpha, 1.0f) : 0.0f;  // NaN counts as 0
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            // Only noted here, so other groups on the same object still count before the walk
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace Platform
