// The canvas scale for a screen: width, height or a logarithmic blend of the two.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gui/CanvasScaler.h"

using Platform::CanvasScaler;

TEST(CanvasScaler, BlendsWidthAndHeightRatiosLogarithmically) {
    struct Case {
        float width, height, match, scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {540, 960, 0.5f, 0.5f},  // the layout's own shape: any match
        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},              // a tall phone
        {1080, 2400, 0.5f, std::sqrt(1.25f)},   // geometric mean of 1 and 1.25
        {1536, 2048, 1.0f, 2048.0f / 1920.0f},  // a tablet matched by height
        {1536, 2048, 0.0f, 1536.0f / 1080.0f},
        {2160, 960, 0.5f, 1.0f},  // twice as wide, half as tall: the blend stays at 1
        {1080, 2400, 3.0f, 1.25f},
        {1080, 2400, -1.0f, 1.0f},  // match clamped to 0..1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.width, c.height), c.scale, 1e-5f);
    }
}

TEST(CanvasScaler, DegenerateSizesScaleByOne) {
    CanvasScaler scaler;
    EXPECT_EQ(scaler.ScaleFactor(0, 1920), 1.0f);
    EXPECT_EQ(scaler.ScaleFactor(1080, -5), 1.0f);
    EXPECT_EQ(scaler.ScaleFactor(std::numeric_limits<float>::quiet_NaN(), 1920), 1.0f);
    scaler.referenceResolution = {0, 1920};
    EXPECT_EQ(scaler.ScaleFactor(1080, 1920), 1.0f);
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NEAR(scaler.ScaleFactor(2160, 1920), 2.0f, 1e-6f);  // NaN match reads as 0
}
