// SVG rasters are kept on disk between runs (a damaged or cut entry is a miss, never a picture), and a
// frame's new art is rasterised in one batch on the work pool.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/render/backend/RasterCache.h"
#include "platform/render/backend/SvgRaster.h"
#include "platform/render/backend/WorkPool.h"

using namespace Platform::Backend;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mean absolute difference per channel over the rows [y0, y1).
double MeanDifference(const SDL_Surface* a, const SDL_Surface* b, int y0, int y1) {
    long long sum = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* pa = static_cast<const unsigned char*>(a->pixels) + static_cast<size_t>(y) * a->pitch;
        const auto* pb = static_cast<const unsigned char*>(b->pixels) + static_cast<size_t>(y) * b->pitch;
        for (int x = 0; x < a->w * 4; ++x) sum += std::abs(pa[x] - pb[x]);
    }
    return static_cast<double>(sum) / (static_cast<double>(y1 - y0) * a->w * 4);
}

struct Surface {
    SDL_Surface* s;
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
};

TEST(WorkPool, RunsEveryJobOnceAcrossBatchesAndCallers) {
    // Two threads hand over batches of every size in turn; each job must run exactly once and no worker may
    // run a job of a batch that has already returned.
    std::vector<std::atomic<int>> runs(2 * 300 * 40);
    auto caller = [&](int who) {
        for (int batch = 0; batch < 300; ++batch) {
            std::vector<std::function<void()>> jobs;
            for (int i = 0; i < batch % 40 + 1; ++i)
                jobs.emplace_back([&runs, who, batch, i] { ++runs[(who * 300 + batch) * 40 + i]; });
            RunJobs(jobs);
            for (int i = 0; i < batch % 40 + 1; ++i)
                ASSERT_EQ(runs[(who * 300 + batch) * 40 + i].load(), 1) << who << " " << batch << " " << i;
        }
    };
    std::thread other(caller, 1);
    caller(0);
    other.join();
    int total = 0;
    for (auto& r : runs) total += r.load();
    int expected = 0;
    for (int batch = 0; batch < 300; ++batch) expected += 2 * (batch % 40 + 1);
    EXPECT_EQ(total, expected);
    EXPECT_GE(JobThreads(), 1);
}

TEST(WorkPool, IsSizedFromTheCoresTheProcessMayUse) {
    // In a fresh process (the pool is made once) limited to one core, as by `taskset -c 0`: the caller alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            sched_setaffinity(0, sizeof one, &one);
            std::exit(JobThreads());
        },
        ::testing::ExitedWithCode(1), "");
}

class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("longarm_rasters_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        cache_.SetDirectory(dir_.string());
        doc_ = ReadFile(std::string(LONGARM_ASSETS_DIR) + "/sprites/ui_logo.svg");
        raster_ = RasteriseSvg(doc_, 300, 188);
        ASSERT_NE(raster_, nullptr);
    }
    void TearDown() override {
        if (raster_) SDL_FreeSurface(raster_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path OnlyEntry() const {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files.front();
    }

    std::filesystem::path dir_;
    RasterCache cache_;
    std::string doc_;
    SDL_Surface* raster_ = nullptr;
};

TEST_F(RasterCacheTest, KeepsTheExactPixelsForTheSameDocumentAndSize) {
    EXPECT_EQ(cache_.Load(doc_, raster_->w, raster_->h), nullptr);  // nothing kept yet
    cache_.Store(doc_, *raster_);
    Surface back{cache_.Load(doc_, raster_->w, raster_->h)};
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(MeanDifference(raster_, back.s, 0, raster_->h), 0.0);
    // Another size or another document is a different entry.
    EXPECT_EQ(cache_.Load(doc_, raster_->w + 1, raster_->h), nullptr);
    EXPECT_EQ(cache_.Load(doc_ + " ", raster_->w, raster_->h), nullptr);
    // Small rasters are not worth a file; an empty folder name switches the cache off.
    Surface tiny{RasteriseSvg(doc_, 12, 8)};
    cache_.Store(doc_, *tiny.s);
    EXPECT_EQ(cache_.Load(doc_, tiny.s->w, tiny.s->h), nullptr);
    RasterCache off;
    off.Store(doc_, *raster_);
    EXPECT_EQ(off.Load(doc_, raster_->w, raster_->h), nullptr);
}

TEST_F(RasterCacheTest, HashingInPiecesGivesTheHashOfTheWhole) {
    // An entry's rows are hashed one by one as they are written; the check reads them back in one piece.
    Surface whole{SDL_DuplicateSurface(raster_)};
    ASSERT_NE(whole.s, nullptr);
    PixelHasher pieces;
    const auto* bytes = static_cast<const unsigned char*>(whole.s->pixels);
    const size_t size = static_cast<size_t>(whole.s->pitch) * whole.s->h;
    for (size_t at = 0, step = 1; at < size; at += step, step = step * 3 % 97 + 1)
        pieces.Add(bytes + at, std::min(step, size - at));
    EXPECT_EQ(pieces.Finish(), HashBytes(bytes, size));
}

TEST_F(RasterCacheTest, ADamagedEntryIsAMissNeverAPicture) {
    cache_.Store(doc_, *raster_);
    const std::filesystem::path entry = OnlyEntry();
    const std::string good = ReadFile(entry.string());
    ASSERT_GT(good.size(), 1000u);
    struct Damage {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"one pixel changed",
         [&] {
             std::string b = good;
             b[b.size() / 2] ^= 0x40;
             return b;
         }()},
        {"header of another size",
         [&] {
             std::string b = good;
             b[8] ^= 1;
             return b;
         }()},
        {"a byte too many", good + "x"},
        {"empty", ""},
        {"text", "not a raster at all"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << d.bytes;
        EXPECT_EQ(cache_.Load(doc_, raster_->w, raster_->h), nullptr);
    }
    // Stored again, it reads back.
    cache_.Store(doc_, *raster_);
    Surface back{cache_.Load(doc_, raster_->w, raster_->h)};
    EXPECT_NE(back.s, nullptr);
}

TEST_F(RasterCacheTest, AnEntryCutShortAfterItWasReadKeepsItsPixels) {
    // Another program (or a second copy of the game trimming the folder) may cut a file at any time; the
    // pixels already checked must stay readable and unchanged.
    struct Case {
        const char* what;
        double keep;  // part of the file left
    } cases[] = {{"to nothing", 0.0}, {"to half", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache_.Store(doc_, *raster_);
        const RasterView view = cache_.Map(doc_, raster_->w, raster_->h);
        ASSERT_TRUE(view);
        const std::filesystem::path entry = OnlyEntry();
        std::filesystem::resize_file(
            entry,
            static_cast<std::uintmax_t>(static_cast<double>(std::filesystem::file_size(entry)) * c.keep));
        Surface back{SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(view.pixels()), view.width(),
                                                        view.height(), 32, view.width() * 4, view.format())};
        ASSERT_NE(back.s, nullptr);
        EXPECT_EQ(MeanDifference(raster_, back.s, 0, raster_->h), 0.0);
        EXPECT_EQ(cache_.Load(doc_, raster_->w, raster_->h), nullptr) << "the cut entry is a miss";
    }
}

TEST_F(RasterCacheTest, ARasterOfAnySizeAndFormatIsFoundByItsDocumentAlone) {
    // Texts: their size is known only once they are drawn, and they are ARGB.
    Surface argb{SDL_ConvertSurfaceFormat(raster_, SDL_PIXELFORMAT_ARGB8888, 0)};
    ASSERT_NE(argb.s, nullptr);
    EXPECT_FALSE(cache_.MapAnySize("text\nLONGARM"));
    cache_.StoreAnySize("text\nLONGARM", *argb.s);
    const RasterView view = cache_.MapAnySize("text\nLONGARM");
    ASSERT_TRUE(view);
    EXPECT_EQ(view.format(), static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    Surface back{SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(view.pixels()), view.width(),
                                                    view.height(), 32, view.width() * 4, view.format())};
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(MeanDifference(argb.s, back.s, 0, argb.s->h), 0.0);
    EXPECT_FALSE(cache_.MapAnySize("text\nLONGARM!"));
    EXPECT_EQ(cache_.Load("text\nLONGARM", argb.s->w, argb.s->h), nullptr) << "not an RGBA raster of a size";
    // A header that lies about the size is a miss, also when the file is as long as the lie needs.
    const std::filesystem::path entry = OnlyEntry();
    const std::string good = ReadFile(entry.string());
    std::string swapped = good;
    std::swap_ranges(swapped.begin() + 8, swapped.begin() + 12,
                     swapped.begin() + 12);  // 188 x 300: same length
    for (const std::string& bytes : {swapped, good.substr(0, good.size() - 4), good.substr(0, 20)}) {
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(cache_.MapAnySize("text\nLONGARM"));
    }
}

TEST_F(RasterCacheTest, AFolderThatCannotBeMadeOnlyMeansMisses) {
    // The cache folder would lie under a plain file: nothing can be stored, nothing breaks.
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "file") << "x";
    RasterCache blocked;
    blocked.SetDirectory((dir_ / "file" / "rasters").string());
    blocked.Store(doc_, *raster_);
    EXPECT_EQ(blocked.Load(doc_, raster_->w, raster_->h), nullptr);
    blocked.Trim(0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "file"));
}

TEST_F(RasterCacheTest, TrimDropsTheLeastRecentlyUsedEntriesOnly) {
    cache_.Store(doc_, *raster_);
    const std::filesystem::path old = OnlyEntry();
    std::filesystem::last_write_time(old,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    Surface other{RasteriseSvg(doc_, 320, 200)};
    cache_.Store(doc_, *other.s);
    std::ofstream(dir_ / "notes.txt") << "not ours";
    const auto newer = static_cast<std::uintmax_t>(other.s->w) * other.s->h * 4 + 64;
    cache_.Trim(newer + 100);  // room for the newer entry only
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "notes.txt"));
    Surface kept{cache_.Load(doc_, other.s->w, other.s->h)};
    EXPECT_NE(kept.s, nullptr);
}

}  // namespace
