#pragma once
// Layout of a user-interface object: a rectangle placed by anchors in its parent's rectangle and a pivot.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"

namespace Platform {

class LayoutController;

// A rectangle in an object's local space (canvas units, y up): lower-left corner and size.
struct UIRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// The object's Transform stays the one place of its position: layout writes the local position from the
// anchored position, and a transform moved by code (a tween, SetPosition) is read back as a new anchored
// position at the next layout. Scale and rotation of the Transform apply about the pivot.
class RectTransform : public Component {
  public:
    // Anchors: fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right). Equal anchors pin a
    // point; apart they stretch the rectangle with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that the anchored position places, as fractions of its size.
    Vector2 pivot{0.5f, 0.5f};
    // Size minus the anchors' span of the parent's size, canvas units (the size when the anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};

    // The pivot's offset from the anchors' reference point in the parent, canvas units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // The rectangle in this object's local space (the pivot at the origin).
    UIRect rect() const;
    // The same with the parent's rectangle already known (layout and drawing pass it down).
    UIRect RectIn(const UIRect& parentRect) const;
    Vector2 size() const;
    // Sets the size along one axis (0 x, 1 y) whatever the anchors are.
    void SetSize(int axis, float size);

    // Corners in world space (screen pixels under an overlay canvas): lower-left, upper-left, upper-right,
    // lower-right.
    void GetWorldCorners(Vector2 out[4]) const;
    // True when a world (screen) point lies inside the rectangle, rotation and scale included.
    bool Contains(Vector2 worldPoint) const;

    // Writes the local position from the anchored position (reading back a moved transform first).
    // Canvases run it top-down before drawing and hit tests.
    void Layout();
    // The same with the parent's rectangle already known (the canvas passes it down).
    void Layout(const UIRect& parentRect);

    // What places this object's children (a grid layout), run by the canvas right after this object's own
    // layout; nullptr when nothing does. The controller sets and clears it.
    LayoutController* layoutController() const { return layoutController_; }
    void SetLayoutController(LayoutController* controller) { layoutController_ = controller; }

    void Fields(FieldVisitor& f) override {
        f("anchorMin", anchorMin);
        f("anchorMax", anchorMax);
        f("pivot", pivot);
        f("anchoredPosition", anchoredPosition_);
        f("sizeDelta", sizeDelta);
    }

  private:
    // The parent's rectangle in the parent's local space; an empty rectangle at the origin without one.
    UIRect ParentRect() const;
    Vector2 AnchorReference(const UIRect& parentRect) const;
    bool TransformMoved() const;

    Vector2 anchoredPosition_{};
    // What the last layout wrote and from where, to tell code moving the transform from a layout change.
    bool synced_ = false;
    Vector2 lastAnchored_{};
    Vector2 lastReference_{};
    Vector2 lastLocal_{};
    LayoutController* layoutController_ = nullptr;
};

}  // namespace Platform
