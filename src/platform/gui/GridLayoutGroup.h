#pragma once
// Places the active children of its object in a grid of equal cells, row by row or column by column, and
// sizes its object to fit them when a ContentSizeFitter asks.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/LayoutController.h"

namespace Platform {

class GameObject;
class RectTransform;

// Space kept free inside the rectangle's edges, canvas units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    void Fields(FieldVisitor& f) {
        f("left", left);
        f("right", right);
        f("top", top);
        f("bottom", bottom);
    }
};

// Children get anchors and pivot-independent placement at the upper left: a cell at column x, row y (from
// the start corner) has its upper-left corner at (padding.left + x (cell + spacing), -(padding.top +
// y (cell + spacing))) from the rectangle's upper-left corner, shifted by childAlignment when the cells
// need less room than the rectangle has. Inactive children take no cell.
class GridLayoutGroup : public Component, public LayoutController {
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    // Where the block of cells sits when smaller than the rectangle.
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    RectOffset padding;
    Vector2 cellSize{100.0f, 100.0f};  // canvas units
    Vector2 spacing{0.0f, 0.0f};       // between cells, canvas units
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;  // fill rows first (Horizontal) or columns first
    Alignment childAlignment = Alignment::UpperLeft;
    Constraint constraint = Constraint::Flexible;  // Flexible: as many columns as the width holds
    int constraintCount = 2;                       // columns or rows when fixed, at least 1

    // Columns and rows the active children take now.
    int ColumnCount() const;
    int RowCount() const;
    // The size the cells need, padding included: the size a fitter gives (min and preferred are equal
    // except for a flexible grid's width, whose minimum is one column).
    Vector2 PreferredSize() const;
    Vector2 MinSize() const;
    // How many times the children were placed (tests: recomputing only on change).
    int layoutCount() const { return layouts_; }

    // Places the children now, whether or not anything changed.
    void LayoutNow();
    // Places them only when the children (which, their order, active or not), the fields or the
    // rectangle's size changed since the last time. The canvas layout calls it.
    void ApplyLayout() override;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("padding", padding);
        f("cellSize", cellSize);
        f("spacing", spacing);
        f("startCorner", startCorner);
        f("startAxis", startAxis);
        f("childAlignment", childAlignment);
        f("constraint", constraint);
        f("constraintCount", constraintCount);
    }

  private:
    struct Settings {
        RectOffset padding;
        Vector2 cellSize, spacing;
        Corner startCorner = Corner::UpperLeft;
        Axis startAxis = Axis::Horizontal;
        Alignment childAlignment = Alignment::UpperLeft;
        Constraint constraint = Constraint::Flexible;
        int constraintCount = 0;
        int horizontalFit = 0, verticalFit = 0;
        bool operator==(const Settings&) const = default;
    };
    RectTransform* Rect() const;
    Settings Current() const;
    // True (and the list refreshed) when the active children differ from the last layout's.
    bool ChildrenChanged();
    int ActiveChildCount() const;
    Vector2 MinSizeFor(int children) const;
    Vector2 PreferredSizeFor(int children) const;
    void FitSize();
    void PlaceChildren();

    // Active children at the last layout, in order, and their rectangles (empty for a child without one).
    struct Entry {
        Ref<GameObject> object;
        Ref<RectTransform> rect;
    };
    std::vector<Entry> children_;
    int placed_ = 0;  // children with a rectangle
    Settings last_{};
    Vector2 lastSize_{-1.0f, -1.0f};
    bool dirty_ = true;
    int layouts_ = 0;
};

}  // namespace Platform
