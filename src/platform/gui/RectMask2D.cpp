/*
 * Gives its object a RectTransform on Awake if it has none, since clipping needs a rectangle.
 */
#include "platform/gui/RectMask2D.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

LONGARM_COMPONENT(RectMask2D)

void RectMask2D::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

}  // namespace Platform
