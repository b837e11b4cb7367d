#pragma once
// What a user-interface component implements to take presses, releases and clicks from the event system.

namespace Platform {

struct PointerEvent;

// The event system gives a press to the nearest object, from the hit graphic up, that has a
// PointerHandler component; release and click go to that same handler.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPress(const PointerEvent&) {}
    // The press ended, wherever the pointer is now.
    virtual void OnRelease(const PointerEvent&) {}
    // Released over the handler that was pressed, with no drag started in between.
    virtual void OnClick(const PointerEvent&) {}
    // The held pointer left or came back over the pressed handler.
    virtual void OnPressExit(const PointerEvent&) {}
    virtual void OnPressEnter(const PointerEvent&) {}
};

}  // namespace Platform
