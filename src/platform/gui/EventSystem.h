#pragma once
// Routes the pointer: to the top-most user-interface graphic under it first, else to the collider under it.

#include <string>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/Vector.h"

namespace Platform {

class Component;
class GameObject;
class Graphic;

// Input priority, in one place:
//   1. Nothing while blocked (loading) or for a press outside the input area (the letterbox bars).
//   2. The top-most raycast-target graphic under the pointer (canvases from the highest sortingOrder, inside
//      a canvas the last drawn first). Its press goes to the nearest PointerHandler from that object up;
//      a graphic with none above (a modal blocker) swallows the press.
//   3. Otherwise the collider under the pointer at the main camera's world point: every enabled component
//      of its object gets OnPointerDown, OnPointerDrag (on each move and once in every frame the press is
//      held still) and OnPointerUp (wherever the pointer is then).
// Drag and release go to whoever took the press. One pointer at a time: the mouse stands in for the finger.
// Once a drag handler takes a press, the pressed control is told the pointer left it (its pressed look
// ends) and hears no more of it until the release, which is then no click.
// The focus (keyboard input) belongs to one FocusHandler component at a time; a press that does not land on
// it takes the focus away before the press is handled.
class EventSystem {
  public:
    static EventSystem& Instance();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Pointer input in the display's logical units (origin top-left, y down) over an area of
    // width x height (0: Screen's size), mapped to screen pixels (origin bottom-left, y up).
    void SetInputArea(float width, float height);
    void PointerDown(Vector2 logical, int pointerId = 0);
    void PointerMove(Vector2 logical, int pointerId = 0);
    void PointerUp(Vector2 logical, int pointerId = 0);
    // The mouse wheel turned by `notches` with the pointer at `logical`: for the scroll view under it.
    void Scroll(Vector2 logical, Vector2 notches);

    // While blocked, presses are ignored; blocking during a press ends it (releases, no click).
    void SetBlocked(bool blocked);
    bool blocked() const { return blocked_; }

    // Screen pixels a user-interface press moves before a drag handler takes it over.
    float dragThreshold = 10.0f;

    // The top-most graphic hit at a screen point, or nullptr.
    static Graphic* RaycastUI(Vector2 screen);
    // A press is held and went to the user interface / to a collider.
    bool pressOnUI() const { return route_ == Route::UI; }
    bool pressOnWorld() const { return route_ == Route::World; }
    // The object whose handler or collider took the held press, or nullptr.
    GameObject* pressedObject() const;
    Vector2 ToScreen(Vector2 logical) const;
    // The inverse of ToScreen: screen pixels to the pointer's logical units.
    Vector2 ToLogical(Vector2 screen) const;

    // Focus: the control that gets typed text and editing keys; nullptr for none. Setting it tells the
    // previous one (OnDeselect). The component must implement FocusHandler.
    void SetFocus(Component* control);
    Component* focus() const { return focus_.Get(); }
    // Text and editing keys from Input, for the focused control; ignored without one.
    void TextTyped(const std::string& text);
    void KeyPressed(EditKey key);

    // Forgets the held press and the focus without telling anyone (tests, scene resets).
    void Reset();

  private:
    enum class Route { None, UI, World };
    EventSystem();
    PointerEvent MakeEvent(Vector2 screen);
    void EndPress(Vector2 screen, bool allowClick);
    void HeldStill();

    Route route_ = Route::None;
    bool blocked_ = false;
    float areaWidth_ = 0.0f, areaHeight_ = 0.0f;
    Ref<GameObject> target_;  // the press handler's or collider's object
    Ref<Component> press_;    // the PointerHandler that took a UI press
    Ref<Component> drag_;     // the DragHandler above it, if any
    Ref<Component> focus_;
    bool dragging_ = false;
    bool over_ = false;  // the pointer is over the pressed handler
    bool movedThisFrame_ = false;
    Vector2 pressScreen_{};
    Vector2 lastScreen_{};
};

}  // namespace Platform
