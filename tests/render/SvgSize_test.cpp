// The size an SVG raster will have is read from the document before any pixel is made: a document that
// declares more than 4096 pixels a side is refused at once, in any unit or through its viewBox.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/backend/ImageApi.h"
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

// The raster cache names an entry by its raster's size and looks it up under SvgRasterSize's answer for the
// size asked: for every document of the game, at every size of the texture cache's scale ladder (2^(1/4)
// apart) up to 600 pixels a side, and at that size one pixel wider and taller, the prediction is the size the
// image library itself makes. Where they differed (ui_pill.svg asked at 238 x 72 is made 239 x 72), the
// entry was never found and the art was rasterised again on every start.
TEST(SvgRasterSize, IsTheSizeTheImageLibraryMakesOfEveryDocumentOfTheGame) {
    const ImageApi* img = Image();
    ASSERT_NE(img, nullptr);
    int documents = 0, sizes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LONGARM_ASSETS_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string doc = bytes.str();
        int naturalW = 0, naturalH = 0;
        std::string why;
        if (!SvgRasterSize(doc, 0, 0, naturalW, naturalH, why)) continue;
        ++documents;
        for (int step = -24; step <= 8; ++step) {
            const float scale = std::pow(2.0f, static_cast<float>(step) / 4.0f);
            const int w = std::max(1, static_cast<int>(std::ceil(naturalW * scale - 1e-3f)));
            const int h = std::max(1, static_cast<int>(std::ceil(naturalH * scale - 1e-3f)));
            if (w > 600 || h > 600) break;
            for (int grow = 0; grow <= 1; ++grow) {
                SCOPED_TRACE(entry.path().filename().string() + " asked at " + std::to_string(w + grow) +
                             "x" + std::to_string(h + grow));
                int predictedW = 0, predictedH = 0;
                ASSERT_TRUE(SvgRasterSize(doc, w + grow, h + grow, predictedW, predictedH, why)) << why;
                SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
                SDL_Surface* made = img->LoadSizedSVG_RW(rw, w + grow, h + grow);
                SDL_RWclose(rw);
                ASSERT_NE(made, nullptr) << SDL_GetError();
                EXPECT_EQ(made->w, predictedW);
                EXPECT_EQ(made->h, predictedH);
                SDL_FreeSurface(made);
                ++sizes;
            }
        }
    }
    EXPECT_GT(documents, 100);
    EXPECT_GT(sizes, 2000);
}

}  // namespace
