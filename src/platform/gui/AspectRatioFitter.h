#pragma once
// Keeps its object's rectangle at one width-to-height ratio: sized from its own width or height, or to fit
// inside or to cover its parent's rectangle (a backdrop that fills any screen shape without stretching).

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/gui/LayoutController.h"

namespace Platform {

class RectTransform;

class AspectRatioFitter : public Component, public LayoutController {
  public:
    enum class AspectMode {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,     // as large as fits inside the parent
        EnvelopeParent = 4,  // as small as covers the parent
    };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;  // width / height; not positive or not finite: the fitter does nothing

    void OnEnable() override;
    void OnDisable() override;
    void ApplyLayout() override;

    void Fields(FieldVisitor& f) override {
        f("aspectMode", aspectMode);
        f("aspectRatio", aspectRatio);
    }

  private:
    RectTransform* Rect() const;
};

}  // namespace Platform
