#pragma once
// Sizes its object's rectangle to what the layout group on the same object needs (a grid that grows with
// its children), so a scroll view's content is exactly as long as its cells.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Platform {

// The layout group on the object reads these when it lays out; without one the fitter does nothing.
class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fields(FieldVisitor& f) override {
        f("horizontalFit", horizontalFit);
        f("verticalFit", verticalFit);
    }
};

}  // namespace Platform
