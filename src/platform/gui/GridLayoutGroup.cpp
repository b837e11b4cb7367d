/*
 * Places the active children of an object in a grid of equal cells and can size the object to fit
 * them. ApplyLayout compares children, settings and size with the last pass and calls
 * PlaceChildren only when something differs; LayoutNow skips that test. Both keep the same order:
 * ChildrenChanged refreshes children_ and placed_, FitSize uses placed_ to set the size, and
 * PlaceChildren reads both results. The count and size queries count the children themselves, so
 * they also work between passes.
 */
#include "platform/gui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/ContentSizeFitter.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiKind.h"

namespace Platform {

LONGARM_COMPONENT(GridLayoutGroup)
LONGARM_COMPONENT(ContentSizeFitter)

namespace {

// Rounds up: 7 children in rows of 3 need 3 rows. Written without a + b - 1, which would overflow
// when b is the INT_MAX that CellsThatFit can return.
int CeilDiv(int a, int b) {
    return b > 0 ? a / b + (a % b > 0 ? 1 : 0) : a;
}

// Cells of `step` (cell plus spacing) that fit in `space` (which already holds one spacing more), at
// least 1; huge or broken values stay within int.
int CellsThatFit(float space, float step) {
    // A step that is zero, negative or NaN sets no limit. Otherwise, cells of 100 with spacing 10
    // in a width of 320 give (320 + 10) / 110 = 3; the small addition keeps rounding from losing
    // the last cell.
    if (!(step > 0.0f)) return INT_MAX;
    float n = std::floor((space + 0.001f) / step);
    return n >= 1.0f ? (n < 1e6f ? static_cast<int>(n) : 1000000) : 1;
}

bool Counts(const Transform* child) {
    const GameObject& o = child->gameObject();
    return o.activeSelf() && !o.destroyPending();
}

}  // namespace

RectTransform* GridLayoutGroup::Rect() const {
    return gameObject().GetComponent<RectTransform>();
}

void GridLayoutGroup::OnEnable() {
    RectTransform* rt = Rect();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    // Registers the group with its rectangle; dirty_ makes the next ApplyLayout place the children
    // even if nothing else changed.
    rt->SetLayoutController(this);
    dirty_ = true;
}

void GridLayoutGroup::OnDisable() {
    // Cleared only while this group is still the registered one, so another controller set since
    // then stays.
    if (RectTransform* rt = Rect(); rt && rt->layoutController() == this) rt->SetLayoutController(nullptr);
}

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (const Transform* child : transform().children())
        if (Counts(child) && UiRectOf(child->gameObject())) ++n;
    return n;
}

// A snapshot of the inputs that ApplyLayout compares. A new field that affects placement must be
// added here, or changing it will not trigger a new layout. The two fit values stay 0 without an
// enabled fitter.
GridLayoutGroup::Settings GridLayoutGroup::Current() const {
    Settings s{padding,        cellSize,   spacing,         startCorner, startAxis,
               childAlignment, constraint, constraintCount, 0,           0};
    if (const ContentSizeFitter* f = gameObject().GetComponent<ContentSizeFitter>(); f && f->enabled()) {
        s.horizontalFit = static_cast<int>(f->horizontalFit);
        s.verticalFit = static_cast<int>(f->verticalFit);
    }
    return s;
}

int GridLayoutGroup::ColumnCount() const {
    int n = ActiveChildCount();
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return n > 0 ? std::min(count, n) : 0;
        case Constraint::FixedRowCount:
            return CeilDiv(n, count);
        case Constraint::Flexible: {
            RectTransform* rt = Rect();
            float step = cellSize.x + spacing.x;
            float width = rt ? rt->rect().width : 0.0f;
            // Limited to n, so a wide rectangle reports no empty columns and an empty group
            // reports 0.
            return std::min(CellsThatFit(width - padding.horizontal() + spacing.x, step), n);
        }
    }
    return 0;
}

int GridLayoutGroup::RowCount() const {
    int n = ActiveChildCount();
    int columns = ColumnCount();
    if (constraint == Constraint::FixedRowCount) return n > 0 ? std::min(std::max(1, constraintCount), n) : 0;
    return columns > 0 ? CeilDiv(n, columns) : 0;
}

Vector2 GridLayoutGroup::MinSize() const {
    return MinSizeFor(ActiveChildCount());
}

Vector2 GridLayoutGroup::PreferredSize() const {
    return PreferredSizeFor(ActiveChildCount());
}

// Fixed counts take their full number of cells even with fewer children. Flexible asks for one
// column in width, but its height is for the rows needed at the current width.
Vector2 GridLayoutGroup::MinSizeFor(int n) const {
    int count = std::max(1, constraintCount);
    int columns = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            rows = CeilDiv(n, count);
            break;
        case Constraint::FixedRowCount:
            columns = CeilDiv(n, count);
            rows = count;
            break;
        case Constraint::Flexible: {
            columns = 1;
            RectTransform* rt = Rect();
            float step = cellSize.x + spacing.x;
            float width = rt ? rt->rect().width : 0.0f;
            int fit = CellsThatFit(width - padding.horizontal() + spacing.x, step);
            // An unlimited fit counts as one column here, giving one row per child.
            rows = CeilDiv(n, fit == INT_MAX ? 1 : fit);
            break;
        }
    }
    // Spacing lies only between cells, so one is taken off: padding 20, cells of 100, spacing 10
    // and 3 columns give 20 + 330 - 10 = 340.
    return {padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x,
            padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y};
}

Vector2 GridLayoutGroup::PreferredSizeFor(int n) const {
    Vector2 size = MinSizeFor(n);
    if (constraint == Constraint::Flexible) {
        // Aims at a square: 7 children give a root of about 2.65, so 3 columns. The height stays
        // the one MinSizeFor found for the current width.
        int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        size.x = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
    }
    return size;
}

bool GridLayoutGroup::ChildrenChanged() {
    const auto& kids = transform().children();
    size_t k = 0;
    bool same = true;
    for (const Transform* child : kids) {
        if (!Counts(child)) continue;
        // Compared in order, so swapping two children counts as a change.
        if (k >= children_.size() || children_[k].object.Get() != &child->gameObject()) {
            same = false;
            break;
        }
        ++k;
    }
    // The length check catches children removed from the end, where every remaining entry still
    // matches.
    if (same && k == children_.size()) return false;
    children_.clear();
    placed_ = 0;
    for (Transform* child : kids) {
        if (!Counts(child)) continue;
        RectTransform* rt = UiRectOf(child->gameObject());
        // A child without a rectangle is listed too, so that the comparison above matches next
        // time, but it takes no cell.
        children_.push_back({&child->gameObject(), rt});
        if (rt) ++placed_;
    }
    return true;
}

void GridLayoutGroup::FitSize() {
    const ContentSizeFitter* f = gameObject().GetComponent<ContentSizeFitter>();
    RectTransform* rt = Rect();
    if (!f || !f->enabled() || !rt) return;
    using Fit = ContentSizeFitter::FitMode;
    // Width goes first, because the flexible height is computed from the rectangle's current
    // width.
    if (f->horizontalFit != Fit::Unconstrained) {
        float w = f->horizontalFit == Fit::MinSize ? MinSizeFor(placed_).x : PreferredSizeFor(placed_).x;
        if (rt->rect().width != w) rt->SetSize(0, w);
    }
    if (f->verticalFit != Fit::Unconstrained) {
        float h = f->verticalFit == Fit::MinSize ? MinSizeFor(placed_).y : PreferredSizeFor(placed_).y;
        if (rt->rect().height != h) rt->SetSize(1, h);
    }
}

void GridLayoutGroup::ApplyLayout() {
    RectTransform* rt = Rect();
    if (!rt || !isActiveAndEnabled()) return;
    Settings now = Current();
    // Called in every pass, since FitSize depends on the count it refreshes.
    bool changed = ChildrenChanged();
    if (!(now == last_)) changed = true;
    FitSize();
    // Read after FitSize, so the group's own resizing is what gets remembered and does not cause
    // another layout next time.
    Vector2 size = rt->size();
    if (!changed && !dirty_ && size == lastSize_) return;
    last_ = now;
    lastSize_ = size;
    dirty_ = false;
    PlaceChildren();
}

void GridLayoutGroup::LayoutNow() {
    RectTransform* rt = Rect();
    if (!rt) return;
    ChildrenChanged();
    FitSize();
    // Records the same state as ApplyLayout, so the next regular pass does not repeat this work.
    last_ = Current();
    lastSize_ = rt->size();
    dirty_ = false;
    PlaceChildren();
}

void GridLayoutGroup::PlaceChildren() {
    ++layouts_;
    RectTransform* rt = Rect();
    const int n = placed_;
    if (!rt || n == 0) return;
    Vector2 size = rt->size();
    int cellsX = 1, cellsY = 1;
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = CellsThatFit(size.x - padding.horizontal() + spacing.x, cellSize.x + spacing.x);
        cellsY = CellsThatFit(size.y - padding.vertical() + spacing.y, cellSize.y + spacing.y);
    }
    // The corner's value splits into two flags: the remainder mirrors columns to start at the
    // right, the quotient mirrors rows to start at the bottom.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // The cells really used, for alignment: 2 children with 3 fixed columns are aligned as a
        // block of 2. n is at least 1 here, which keeps the clamp ranges valid.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    Vector2 needed{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    // Surplus room is shared out by the alignment: 0 left/top, 0.5 centre, 1 right/bottom.
    int align = static_cast<int>(childAlignment);
    // Value 5 gives column 2 and row 1, so 1.0 and 0.5: right edge, vertically centred.
    float alignX = static_cast<float>(align % 3) * 0.5f, alignY = static_cast<float>(align / 3) * 0.5f;
    float startX = padding.left + (size.x - needed.x - padding.horizontal()) * alignX;
    float startY = padding.top + (size.y - needed.y - padding.vertical()) * alignY;

    int i = 0;
    for (const Entry& entry : children_) {
        RectTransform* child = entry.rect.Get();
        if (!child) continue;
        // With 3 per row, child 3 lands at x 0, y 1; a right-hand start corner then turns x into 3
        // - 1 - 0 = 2.
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        ++i;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        float left = startX + (cellSize.x + spacing.x) * static_cast<float>(x);
        float top = startY + (cellSize.y + spacing.y) * static_cast<float>(y);
        // Anchored to the parent's top left corner with y up, hence the negated top. A 100 x 100
        // cell at left 10, top 10 with a centred pivot is placed at (60, -60).
        child->anchorMin = child->anchorMax = {0.0f, 1.0f};
        child->sizeDelta = cellSize;
        child->SetAnchoredPosition(
            {left + cellSize.x * child->pivot.x, -top - cellSize.y * (1.0f - child->pivot.y)});
    }
}

}  // namespace Platform
