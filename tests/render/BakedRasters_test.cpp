// Rasters made at build time are drawn in place of rasterising, only for the very document and size they
// were made of, and the game never writes into their folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/render/backend/ArtSource.h"
#include "platform/render/backend/RasterCache.h"
#include "platform/render/backend/SvgRaster.h"

using namespace Platform::Backend;

namespace {

// Files in `dir` (0 when it does not exist).
size_t FileCount(const std::filesystem::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        ++n;
    return n;
}

bool AllPixelsAre(const SDL_Surface& s, Uint32 rgba) {
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s.pixels) +
                                                          static_cast<size_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] != rgba) return false;
    }
    return true;
}

class BakedRastersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("longarm_baked_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::ifstream in(std::string(LONGARM_ASSETS_DIR) + "/sprites/ui_logo.svg", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        doc_ = s.str();
        // A baked entry of a colour the rasteriser never gives for this document, so a picture of that
        // colour can only have come from the baked folder.
        SDL_Surface* marked = SDL_CreateRGBSurfaceWithFormat(0, 300, 188, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(marked, nullptr);
        SDL_FillRect(marked, nullptr, kMark);
        RasterCache baker;
        baker.SetDirectory((root_ / "baked").string());
        baker.Store(doc_, *marked);
        SDL_FreeSurface(marked);
        ASSERT_EQ(FileCount(root_ / "baked"), 1u);
        art_.SetRasterCache((root_ / "cache").string(), (root_ / "baked").string());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    static constexpr Uint32 kMark = 0xff123456;  // in memory order of RGBA32 on this machine
    std::filesystem::path root_;
    std::string doc_;
    ArtSource art_;
};

TEST_F(BakedRastersTest, TheBakedRasterIsDrawnForItsDocumentAndSizeOnly) {
    SDL_Surface* s = art_.Raster("logo", doc_, true, 300, 188);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(AllPixelsAre(*s, kMark));
    SDL_FreeSurface(s);
    const RasterView view = art_.Cached(doc_, 300, 188);
    ASSERT_TRUE(view);
    EXPECT_EQ(std::memcmp(view.pixels(), &kMark, 4), 0);
    EXPECT_EQ(art_.rasterisations(), 0);

    // An edited document and another size are rasterised as before.
    for (auto [doc, w, h] : {std::tuple{doc_ + " ", 300, 188}, std::tuple{doc_, 400, 250}}) {
        EXPECT_FALSE(art_.Cached(doc, w, h));
        SDL_Surface* r = art_.Raster("logo", doc, true, w, h);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(AllPixelsAre(*r, kMark));
        SDL_FreeSurface(r);
    }
    EXPECT_EQ(art_.rasterisations(), 2);
    // What was rasterised went into the game's own cache, never into the baked folder.
    EXPECT_EQ(FileCount(root_ / "baked"), 1u);
    EXPECT_EQ(FileCount(root_ / "cache"), 2u);
}

TEST_F(BakedRastersTest, ADamagedBakedEntryIsRasterisedInstead) {
    for (const auto& e : std::filesystem::directory_iterator(root_ / "baked"))
        std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) / 2);
    EXPECT_FALSE(art_.Cached(doc_, 300, 188));
    SDL_Surface* s = art_.Raster("logo", doc_, true, 300, 188);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(AllPixelsAre(*s, kMark));
    SDL_FreeSurface(s);
    EXPECT_EQ(art_.rasterisations(), 1);
}

}  // namespace
