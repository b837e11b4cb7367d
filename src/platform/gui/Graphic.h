#pragma once
// Base of everything a canvas draws (images, texts): colour, hit testing and the mesh it draws.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/UIMesh.h"

namespace Platform {

class RectTransform;

class Graphic : public Component {
  public:
    Color color{};              // authored colour; alpha 0 still blocks the pointer when raycastTarget is set
    bool raycastTarget = true;  // takes part in pointer hit tests

    // A button's transition colour, multiplied with `color` when drawn; not saved.
    Color tint{};

    // The layout component on the same object (added with the graphic when missing).
    RectTransform& rectTransform() const;
    // Fills `mesh` for this frame; `alpha` is what the canvas groups above leave (0..1). Nothing by default.
    virtual void PopulateMesh(UIMesh& mesh, float alpha);
    // True when the screen point hits this graphic; the default tests the layout rectangle.
    virtual bool HitTest(Vector2 screenPoint) const;

    // The colour drawn: color x tint, alpha multiplied by `alpha`.
    Color DrawColor(float alpha) const;

    void Awake() override;
    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("raycastTarget", raycastTarget);
    }

  private:
    mutable Ref<RectTransform> rect_;
};

}  // namespace Platform
