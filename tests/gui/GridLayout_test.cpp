// Grid layouts: cell positions by corner, axis and alignment, sizing to fit, recomputing only on change,
// and the level grid's whole-page content positions inside a scroll view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ScrollFixture.h"

using namespace UiTest;

namespace {

class GridTest : public ScrollFixture {
  protected:
    // The upper-left corner of child `i`'s rectangle, in the content's space from its upper-left corner.
    Vector2 CellCorner(int i) const {
        const RectTransform* rt = buttons[static_cast<size_t>(i)]->gameObject().GetComponent<RectTransform>();
        UIRect r = rt->rect();
        Vector3 local = rt->transform().localPosition();
        UIRect parent = content->rect();
        return {local.x + r.x - parent.x, local.y + r.y + r.height - (parent.y + parent.height)};
    }
};

}  // namespace

TEST_F(GridTest, ThreeColumnsOfTwoHundredChildren) {
    grid->padding = {20, 20, 40, 60};
    grid->cellSize = {280, 200};
    grid->spacing = {10, 30};
    AddButtons(200);
    // 67 rows: 40 + 67 x 200 + 66 x 30 + 60.
    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->RowCount(), 67);
    EXPECT_FLOAT_EQ(content->rect().height, 40 + 67 * 200 + 66 * 30 + 60);
    struct Case {
        int index;
        float left, top;  // from the content's upper-left corner, y down
    };
    // The block of cells (860 wide) is left-aligned in the 900-wide content.
    const Case cases[] = {{0, 20, 40},
                          {1, 310, 40},
                          {2, 600, 40},
                          {3, 20, 270},
                          {100, 310, 40 + 33 * 230},
                          {198, 20, 40 + 66 * 230},
                          {199, 310, 40 + 66 * 230}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Vector2 corner = CellCorner(c.index);
        EXPECT_FLOAT_EQ(corner.x, c.left);
        EXPECT_FLOAT_EQ(corner.y, -c.top);
        EXPECT_EQ(buttons[static_cast<size_t>(c.index)]->gameObject().GetComponent<RectTransform>()->size(),
                  (Vector2{280, 200}));
    }
}

TEST_F(GridTest, StartCornerAxisAndAlignmentPlaceTheCells) {
    grid->cellSize = {200, 100};
    grid->spacing = {50, 10};
    AddButtons(5);  // 3 columns, 2 rows; the block is 700 wide in 900
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Alignment align;
        Vector2 first, second, last;  // corners of children 0, 1 and 4
    };
    using C = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    using L = GridLayoutGroup::Alignment;
    const Case cases[] = {
        {C::UpperLeft, A::Horizontal, L::UpperLeft, {0, 0}, {250, 0}, {250, -110}},
        {C::UpperRight, A::Horizontal, L::UpperLeft, {500, 0}, {250, 0}, {250, -110}},
        {C::LowerLeft, A::Horizontal, L::UpperLeft, {0, -110}, {250, -110}, {250, 0}},
        {C::LowerRight, A::Horizontal, L::UpperLeft, {500, -110}, {250, -110}, {250, 0}},
        // Column by column: still 3 columns of at most 2 (rows are the fixed count's other side).
        {C::UpperLeft, A::Vertical, L::UpperLeft, {0, 0}, {0, -110}, {500, 0}},
        {C::UpperLeft, A::Horizontal, L::UpperCenter, {100, 0}, {350, 0}, {350, -110}},
        {C::UpperLeft, A::Horizontal, L::UpperRight, {200, 0}, {450, 0}, {450, -110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.align;
        canvas->Layout();
        EXPECT_EQ(CellCorner(0), c.first);
        EXPECT_EQ(CellCorner(1), c.second);
        EXPECT_EQ(CellCorner(4), c.last);
    }
}

TEST_F(GridTest, FlexibleAndFixedRowCounts) {
    grid->cellSize = {200, 100};
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    AddButtons(10);
    EXPECT_EQ(grid->ColumnCount(), 4);  // 900 holds four 200-wide cells
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(CellCorner(5), (Vector2{200, -100}));
    EXPECT_FLOAT_EQ(content->rect().height, 300.0f);
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    canvas->Layout();
    EXPECT_EQ(grid->ColumnCount(), 5);
    EXPECT_EQ(CellCorner(5), (Vector2{0, -100}));  // row by row still: 5 cells a row
    EXPECT_FLOAT_EQ(content->rect().height, 200.0f);
}

TEST_F(GridTest, InactiveChildrenTakeNoCell) {
    AddButtons(4);
    buttons[0]->gameObject().SetActive(false);  // a hidden template first, as a level grid has
    canvas->Layout();
    EXPECT_EQ(CellCorner(1), (Vector2{0, 0}));
    EXPECT_EQ(CellCorner(3), (Vector2{600, 0}));
    EXPECT_FLOAT_EQ(content->rect().height, 300.0f);
}

TEST_F(GridTest, RecomputesOnlyWhenSomethingChanges) {
    AddButtons(6);
    int before = grid->layoutCount();
    for (int i = 0; i < 5; ++i) {
        canvas->Layout();
        Frames(1);
    }
    EXPECT_EQ(grid->layoutCount(), before);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"child hidden", [&] { buttons[2]->gameObject().SetActive(false); }},
        {"child shown", [&] { buttons[2]->gameObject().SetActive(true); }},
        {"child added", [&] { AddWith<Image>("extra", {}, &content->gameObject()); }},
        {"child destroyed", [&] { GameObject::DestroyImmediate(&buttons[5]->gameObject()); }},
        {"order changed",
         [&] {
             buttons[0]->transform().SetParent(nullptr);
             buttons[0]->transform().SetParent(&content->transform());  // now the last child
         }},
        {"cell size",
         [&] {
             grid->cellSize = {250, 250};
         }},
        {"rectangle resized",
         [&] { scroll->gameObject().GetComponent<RectTransform>()->sizeDelta.x = 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int n = grid->layoutCount();
        c.change();
        canvas->Layout();
        canvas->Layout();
        EXPECT_EQ(grid->layoutCount(), n + 1);
    }
}

// The level grid's page arithmetic: N level buttons plus the coming-soon cell, `column` 3, `row` 5 rows a
// page, with the content at paddingTop + offset showing the page's first row at the view's top edge.
TEST_F(GridTest, WholePagePositionsShowTheirFirstRowAtTheTop) {
    const int column = 3, row = 5, page = column * row;
    grid->padding = {0, 0, 20, 30};
    grid->cellSize = {280, 300};
    grid->spacing = {30, 30};
    scroll->gameObject().GetComponent<RectTransform>()->sizeDelta.y = 1650;  // one page: 5 x (300 + 30)
    AddButtons(1 + 47 + 1);  // the hidden template, 47 levels, the coming-soon cell
    buttons[0]->gameObject().SetActive(false);
    canvas->Layout();
    const float cellSizeY = grid->cellSize.y, spacingY = grid->spacing.y, paddingTop = grid->padding.top;
    const int n = 47 + 1;
    const int totalRows = n / 3 + (n % column != 0 ? 1 : 0);
    const int lastPageRows = totalRows % row, fullRows = totalRows - lastPageRows;
    const float pageHeight = cellSizeY * row + spacingY * row;
    auto offsetFor = [&](int c) {
        int currentRow = c / column + 1;
        if (currentRow <= fullRows) return pageHeight * static_cast<float>(c / page);
        return (cellSizeY + spacingY) * static_cast<float>(lastPageRows) +
               pageHeight * static_cast<float>((c - page) / page);
    };
    struct Case {
        int current;   // CurrentMapId
        int topRow;    // the grid row that shows first
        float offset;  // as the panel computes it
    };
    const Case cases[] = {{0, 0, 0}, {14, 0, 0}, {20, 5, 1650}, {44, 10, 3300}, {46, 11, 330 + 3300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_FLOAT_EQ(offsetFor(c.current), c.offset);
        content->SetAnchoredPosition({content->anchoredPosition().x, paddingTop + offsetFor(c.current)});
        Frames(30);  // the view leaves a position inside its ends alone
        EXPECT_FLOAT_EQ(ContentY(), paddingTop + c.offset);
        // The first cell of the top row: level index topRow x 3, child topRow x 3 + 1.
        Vector2 corner = CellCorner(c.topRow * column + 1);
        EXPECT_FLOAT_EQ(corner.y + ContentY(), 0.0f);
        // The current level's button is on the page shown.
        Vector2 current = CellCorner(c.current + 1);
        EXPECT_LE(-(current.y + ContentY()), pageHeight - cellSizeY);
    }
    // A cell moved after the others takes the last cell and the rest move up by one.
    Vector2 lastCell = CellCorner(48);
    Transform& moved = buttons[1]->transform();
    moved.SetAsLastSibling();
    canvas->Layout();
    EXPECT_EQ(CellCorner(1), lastCell);
    EXPECT_EQ(CellCorner(2), (Vector2{0, -paddingTop}));
    // On the last page the grid's end meets the view's bottom edge: nothing is scrolled past it.
    EXPECT_FLOAT_EQ(ContentY() - content->rect().height, -1650.0f);
}

TEST_F(GridTest, BrokenSettingsFromDataGiveABoundedLayout) {
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    AddButtons(7);
    struct Case {
        Vector2 cell, spacing;
    };
    const float nan = std::nanf("");
    const Case cases[] = {{{0, 0}, {0, 0}},
                          {{-50, 10}, {0, 0}},
                          {{1e-30f, 1e-30f}, {0, 0}},
                          {{nan, nan}, {0, 0}},
                          {{100, 100}, {-100, -100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        grid->cellSize = c.cell;
        grid->spacing = c.spacing;
        canvas->Layout();
        EXPECT_GE(grid->ColumnCount(), 1);
        EXPECT_LE(grid->ColumnCount(), 7);
        EXPECT_GE(grid->RowCount(), 1);
    }
    grid->cellSize = {100, 100};
    grid->spacing = {0, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 0;  // read as 1
    canvas->Layout();
    EXPECT_EQ(grid->ColumnCount(), 1);
    EXPECT_FLOAT_EQ(content->rect().height, 700.0f);
}
