/*
 * Ties a drawn component to the RectTransform on its object, which is added when missing and
 * serves as the default hit area.
 */
#include "platform/gui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

void Graphic::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
    // The cached reference is looked up again once the component is gone or marked for
    // destruction.
    if (!rect_ || rect_->destroyPending()) {
        RectTransform* r = gameObject().GetComponent<RectTransform>();
        rect_.Reset(r ? r : gameObject().AddComponent<RectTransform>());
    }
    return *rect_;
}

void Graphic::PopulateMesh(UIMesh&, float) {}

bool Graphic::HitTest(Vector2 screenPoint) const {
    return rectTransform().Contains(screenPoint);
}

Color Graphic::DrawColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

}  // namespace Platform
