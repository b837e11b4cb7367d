/*
 * Resizes the object's RectTransform to hold a width-to-height ratio. Enabling installs the fitter
 * as that rectangle's layout controller, and the canvas layout pass then calls ApplyLayout after
 * the rectangle has been placed.
 */
#include "platform/gui/AspectRatioFitter.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

LONGARM_COMPONENT(AspectRatioFitter)

RectTransform* AspectRatioFitter::Rect() const {
    return gameObject().GetComponent<RectTransform>();
}

void AspectRatioFitter::OnEnable() {
    RectTransform* rt = Rect();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    rt->SetLayoutController(this);
}

void AspectRatioFitter::OnDisable() {
    // Clears the slot only if this fitter still holds it, so a controller installed later is kept.
    if (RectTransform* rt = Rect(); rt && rt->layoutController() == this) rt->SetLayoutController(nullptr);
}

void AspectRatioFitter::ApplyLayout() {
    RectTransform* rt = Rect();
    // The negated comparison also rejects a NaN ratio, which would pass a plain "<= 0" test.
    if (!rt || !isActiveAndEnabled() || aspectMode == AspectMode::None || !(aspectRatio > 0.0f) ||
        !std::isfinite(aspectRatio))
        return;
    Vector2 size = rt->size();
    if (aspectMode == AspectMode::WidthControlsHeight) {
        // Axis 1 is the height, axis 0 the width: a width of 300 at ratio 1.5 gives a height of
        // 200.
        rt->SetSize(1, size.x / aspectRatio);
        return;
    }
    if (aspectMode == AspectMode::HeightControlsWidth) {
        rt->SetSize(0, size.y * aspectRatio);
        return;
    }
    const Transform* parent = transform().parent();
    const RectTransform* prt = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!prt) return;
    const UIRect area = prt->rect();
    if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
    // Wider than the ratio: the height decides when fitting inside, the width when covering.
    const bool wide = area.width / area.height > aspectRatio;
    // For a 1000 x 500 parent and ratio 1, wide is true: fitting goes by height and gives 500 x
    // 500, covering goes by width and gives 1000 x 1000.
    const bool byHeight = (aspectMode == AspectMode::FitInParent) == wide;
    const float w = byHeight ? area.height * aspectRatio : area.width;
    const float h = byHeight ? area.height : area.width / aspectRatio;
    if (size.x != w) rt->SetSize(0, w);
    if (size.y != h) rt->SetSize(1, h);
}

}  // namespace Platform
