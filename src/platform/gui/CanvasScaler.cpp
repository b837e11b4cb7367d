#include "platform/gui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"

namespace Platform {

LONGARM_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const {
    if (!(screenWidth > 0.0f && screenHeight > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    // A blend of the logarithms keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    float match = std::clamp(std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight, 0.0f, 1.0f);
    float logBlend = logWidth + (logHeight - logWidth) * match;
    return std::exp2(logBlend);
}

}  // namespace Platform
