#pragma once
// What a user-interface component implements to follow a drag (scroll views, sliders).

namespace Platform {

struct PointerEvent;

// The nearest DragHandler above the pressed graphic gets the drag once the pointer has moved past the
// event system's threshold; a click of the pressed handler is then cancelled.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace Platform
