#pragma once
// A scroll view: the finger drags a content rectangle inside a viewport, which keeps moving after release
// (inertia) and springs back or stops at the ends. The mouse wheel moves it by steps.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/DragHandler.h"
#include "platform/gui/ScrollHandler.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class RectTransform;

// Positions are the content's anchored position (canvas units). The content's parent is the viewport (or
// shares its scale and rotation). Code may set content->SetAnchoredPosition at any time, e.g. to show a
// page; an elastic or clamped view then brings it back inside only if it lies past an end.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set; give it a RectMask2D to clip
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds an elastic view takes to spring back, above 0
    bool inertia = true;
    float decelerationRate = 0.135f;   // fraction of the speed left after one second of coasting, 0..1
    float scrollSensitivity = 140.0f;  // canvas units the content moves per wheel notch
    UIEvent onValueChanged;            // the content moved (drag, inertia, spring or code); once a frame

    // Canvas units per second along each axis.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    // Stops coasting and springing at once (a drag in progress goes on).
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0..1 along each axis: 0 shows the content's left / bottom end, 1 its right / top end. A content no
    // larger than the view reads 0 (or 1 when it lies past its start).
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // A wheel notch away from the player shows what lies above (in a view that only scrolls sideways: to
    // the left). The step stops at the ends unless the view is unrestricted (there is no finger to pull
    // against), ends any coasting as a press does and starts none; ignored while a finger drags.
    void OnScroll(const PointerEvent& e, Vector2 notches) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("content", content);
        f("viewport", viewport);
        f("horizontal", horizontal);
        f("vertical", vertical);
        f("movementType", movementType);
        f("elasticity", elasticity);
        f("inertia", inertia);
        f("decelerationRate", decelerationRate);
        f("scrollSensitivity", scrollSensitivity);
        f("onValueChanged", onValueChanged);
    }

  private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* View() const;
    // Brings the content's size and position up to date (its layout controller included).
    void EnsureLayout() const;
    // The viewport's and the content's rectangles in the viewport's space; a content smaller than the view
    // counts as view-sized, placed by its pivot.
    void GetBounds(Box& view, Box& contentBox) const;
    // How far the content, moved by `delta`, must move back to lie inside the view (0 when unrestricted).
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 ViewPoint(Vector2 screen) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedAxis(int axis, float value);

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{};  // viewport space, where the drag began
    Vector2 contentStart_{};  // the content's anchored position then
    Vector2 prevPosition_{};  // the content's anchored position at the last LateUpdate
    bool havePrev_ = false;
};

}  // namespace Platform
