#pragma once
// Scales a canvas laid out for a reference resolution to the screen, matching its width, its height or a
// blend.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace Platform {

class CanvasScaler : public Component {
  public:
    Vector2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout was authored for, both above 0
    // 0 = scale with the width, 1 = scale with the height; values between blend the two logarithmically.
    float matchWidthOrHeight = 0.0f;

    // Layout pixels to screen pixels: 2^lerp(log2(w / refW), log2(h / refH), match), match clamped to 0..1.
    // A non-positive size (screen or reference) gives 1.
    float ScaleFactor(float screenWidth, float screenHeight) const;

    void Fields(FieldVisitor& f) override {
        f("referenceResolution", referenceResolution);
        f("matchWidthOrHeight", matchWidthOrHeight);
    }
};

}  // namespace Platform
