#pragma once
// One supported screen shape (width:height numbers such as 9:19.5) and the canvas match that suits it.

#include <string>

#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class ScreenTemplate {
  public:
    // {0} = screenWidth, {1} = screenHeight, each in the device's number format.
    static constexpr const char* FORMAT_NAME = "Screen {0}/{1}";

    float screenWidth = 0.0f;        // width number of the shape, e.g. 9
    float screenHeight = 0.0f;       // height number of the shape, e.g. 16
    float canvasScalerMatch = 0.0f;  // 0 = scale with the width, 1 = with the height, between = blend

    ScreenTemplate() = default;
    ScreenTemplate(float width, float height, float match)
        : screenWidth(width), screenHeight(height), canvasScalerMatch(match) {}

    // "Screen 9/19.5" (or "Screen 9/19,5" where the decimal mark is a comma).
    std::string Name() const;
    float ScreenWidth() const { return screenWidth; }
    float ScreenHeight() const { return screenHeight; }
    float MatchWidthOrHeight() const { return canvasScalerMatch; }
    float ScreenAspect() const { return screenWidth / screenHeight; }

    void Fields(Platform::FieldVisitor& f) {
        f("screenWidth", screenWidth);
        f("screenHeight", screenHeight);
        f("canvasScalerMatch", canvasScalerMatch);
    }
};

}  // namespace Assets::Larkspan::Script
