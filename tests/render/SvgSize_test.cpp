// The size an SVG raster will have is read from the document before any pixel is made: a document that
// declares more than 4096 pixels a side is refused at once, in any unit or through its viewBox.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/backend/SvgRaster.h"

using namespace Platform::Backend;

namespace {

std::string Svg(const std::string& attributes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
}

TEST(SvgRasterSize, ReadsTheDeclaredSizeAndRefusesTooLargeOnesBeforeRasterising) {
    struct Case {
        std::string attributes;
        int w, h;        // asked for (0 x 0: the declared size)
        int outW, outH;  // -1: refused
    } cases[] = {
        {"width=\"100\" height=\"50\"", 0, 0, 100, 50},
        {"width=\"100px\" height=\"50.5px\"", 0, 0, 100, 51},
        {"width=\"300pt\" height=\"150pt\"", 0, 0, 400, 200},
        {"width=\"50mm\" height=\"1in\"", 0, 0, 189, 96},
        {"width=\"1cm\" height=\"6pc\"", 0, 0, 38, 96},
        {"viewBox=\"0 0 64 32\"", 0, 0, 64, 32},
        {"width=\"100%\" height=\"100%\" viewBox=\"0,0,48,24\"", 0, 0, 48, 24},
        {"width=\"4096\" height=\"4096\"", 0, 0, 4096, 4096},
        {"width=\"20000\" height=\"20000\"", 0, 0, -1, -1},
        {"width=\"4097\" height=\"10\"", 0, 0, -1, -1},
        {"width=\"2e4\" height=\"10\"", 0, 0, -1, -1},
        {"width=\"200in\" height=\"1in\"", 0, 0, -1, -1},
        {"viewBox=\"0 0 100000 10\"", 0, 0, -1, -1},
        {"width=\"10\" viewBox=\"0 0 10 90000\"", 0, 0, -1, -1},
        {"", 0, 0, -1, -1},  // no size stated: its natural raster is not made
        {"width=\"1e400\" height=\"10\"", 0, 0, -1, -1},
        // Asked for a size: the aspect is kept inside it, and the declared size does not matter.
        {"width=\"20000\" height=\"20000\"", 300, 188, 188, 188},
        {"width=\"200\" height=\"100\"", 50, 50, 50, 25},
        {"", 64, 64, 64, 64},
        {"width=\"10\" height=\"10\"", 5000, 5000, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        int w = -7, h = -7;
        std::string why;
        const bool allowed = SvgRasterSize(Svg(c.attributes), c.w, c.h, w, h, why);
        EXPECT_EQ(allowed, c.outW >= 0) << why;
        if (allowed) {
            EXPECT_EQ(w, c.outW);
            EXPECT_EQ(h, c.outH);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(SvgRasterSize, ARasterOfAHugeDeclaredSizeIsRefusedWithItsReason) {
    // Rasterised, this would be 1.6 GB of pixels.
    SDL_Surface* s = RasteriseSvg(Svg("width=\"20000\" height=\"20000\""), 0, 0);
    EXPECT_EQ(s, nullptr);
    if (s) SDL_FreeSurface(s);
    const std::string error = SDL_GetError();
    EXPECT_NE(error.find("20000 x 20000"), std::string::npos) << error;
    EXPECT_NE(error.find("4096"), std::string::npos) << error;
}

}  // namespace
