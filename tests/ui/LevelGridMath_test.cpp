// The level grid's page maths: rows per page by screen template, and how far the content scrolls so that the
// current level's page is in view (whole pages; on the incomplete last page only its rows).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "ui/PanelLevel.h"

using Assets::Larkspan::Script::PanelLevel;

namespace {

constexpr float kCell = 240.0f, kGap = 40.0f;

struct OffsetCase {
    int levels, current, column, row;
    int pages;  // whole pages of (cell + gap) x row scrolled
    int rows;   // further rows of (cell + gap) scrolled
};

}  // namespace

TEST(LevelGridMath, ContentOffsetScrollsByPagesAndByTheLastPageRows) {
    // 47 levels + the coming-soon cell = 48 cells = 16 rows of 3: 3 full pages of 5 rows and 1 row over.
    const OffsetCase cases[] = {
        {47, 0, 3, 5, 0, 0},
        {47, 14, 3, 5, 0, 0},  // page 1
        {47, 15, 3, 5, 1, 0},
        {47, 20, 3, 5, 1, 0},  // row 7: page 2
        {47, 44, 3, 5, 2, 0},  // row 15, the last full row
        {47, 45, 3, 5, 2, 1},
        {47, 46, 3, 5, 2, 1},  // row 16: two pages and the one row of the last page
        // 12 levels + 1 = 13 cells = 5 rows: exactly one page of 5.
        {12, 0, 3, 5, 0, 0},
        {12, 11, 3, 5, 0, 0},
        // 6 rows a page (tall screens): 18 buttons a page; 47 + 1 = 16 rows = 2 pages of 6 and 4 rows.
        {47, 17, 3, 6, 0, 0},
        {47, 18, 3, 6, 1, 0},
        {47, 35, 3, 6, 1, 0},
        {47, 36, 3, 6, 1, 4},
        {47, 46, 3, 6, 1, 4},
        // Fewer rows than a page: everything is on the "last page"; (current - page) / page truncates toward
        // zero, so level 0 gives (0 - 18) / 18 = -1 page.
        {12, 0, 3, 6, -1, 5},
        {12, 1, 3, 6, 0, 5},
        {12, 11, 3, 6, 0, 5},
        // 14 levels + 1 = 15 cells = 5 rows exactly.
        {14, 14, 3, 5, 0, 0},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.levels << " levels, current " << c.current << ", " << c.row << " rows");
        const float page = kCell * static_cast<float>(c.row) + kGap * static_cast<float>(c.row);
        const float expected =
            (kCell + kGap) * static_cast<float>(c.rows) + page * static_cast<float>(c.pages);
        EXPECT_FLOAT_EQ(PanelLevel::ContentOffset(c.levels, c.current, c.column, c.row, kCell, kGap),
                        expected);
    }
}

TEST(LevelGridMath, TheRowCountDividesByThreeWhateverTheColumns) {
    // 4 columns, 21 levels + 1 = 22 cells: 22 / 3 = 7 rows, plus 1 as 22 is not a multiple of 4: 8 rows (the
    // grid really has 6). 5 a page: 3 rows on the last page, 5 full rows. Level 21 sits on row 21 / 4 + 1 =
    // 6, past the full rows: 3 rows and (21 - 20) / 20 = 0 pages.
    EXPECT_FLOAT_EQ(PanelLevel::ContentOffset(21, 21, 4, 5, kCell, kGap), 3.0f * (kCell + kGap));
    // 8 columns, 40 + 1 = 41 cells: 13 + 1 = 14 rows, 4 on the last page, 10 full; level 40 is on row 6,
    // inside the full rows: page 40 / 40 = 1.
    EXPECT_FLOAT_EQ(PanelLevel::ContentOffset(40, 40, 8, 5, kCell, kGap), 5.0f * (kCell + kGap));
}

TEST(LevelGridMath, OutOfRangeValuesGiveAUsableGrid) {
    // No division by zero for authored zero columns or rows, and a stored negative index reads as level 0.
    EXPECT_FLOAT_EQ(PanelLevel::ContentOffset(47, 20, 0, 0, kCell, kGap),
                    PanelLevel::ContentOffset(47, 20, 1, 1, kCell, kGap));
    EXPECT_FLOAT_EQ(PanelLevel::ContentOffset(47, -5, 3, 5, kCell, kGap), 0.0f);
    // No levels: the coming-soon cell alone is one row of an incomplete page, -1 page + 1 row as above.
    EXPECT_FLOAT_EQ(PanelLevel::ContentOffset(0, 0, 3, 5, kCell, kGap),
                    (kCell + kGap) - 5.0f * (kCell + kGap));
    EXPECT_TRUE(std::isfinite(PanelLevel::ContentOffset(INT_MAX - 1, INT_MAX - 1, 3, 5, kCell, kGap)));
}

TEST(LevelGridMath, RowsPerPageFollowTheScreenTemplate) {
    const struct {
        const char* name;
        int rows;
    } cases[] = {
        {"Screen 9/21", 6}, {"Screen 9/19,5", 6}, {"Screen 9/19.5", 6},    {"Screen 9/18", 6},
        {"Screen 9/16", 5}, {"Screen 3/4", 5},    {"Screen 1600/2000", 4}, {"", 4},
        {"screen 9/16", 4}, {"Screen 9/16 ", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelLevel::RowsForTemplate(c.name, 4), c.rows);  // 4: the row count it leaves unchanged
    }
}
