/*
 * Turns pointer, wheel and keyboard input into calls on components, with one held press as the
 * shared state. PointerDown picks a route, the graphic found by RaycastUI or else a collider's
 * object, and the moves and release that follow use the stored targets instead of choosing again.
 * EndPress finishes a press for both PointerUp and SetBlocked, while HeldStill runs as a frame
 * hook and repeats drags for a motionless world press. Handlers may end the press, block input or
 * remove components, so the code looks its targets up again after such calls.
 */
#include "platform/gui/EventSystem.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DragHandler.h"
#include "platform/gui/FocusHandler.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/PointerHandler.h"
#include "platform/gui/ScrollHandler.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace Platform {
namespace {

// After Update and routines, before tweens: a press held still still gets its per-frame drag.
constexpr int kHeldPointerHookOrder = 10;

// The nearest enabled component of type T from `object` up, as the component and as T.
template <class T>
Component* FindHandler(GameObject* object) {
    // Starts at the object itself and climbs through the parents, so a label inside a button
    // resolves to the button's handler. A null object gives nullptr.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->destroyPending() && c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return c.get();
    return nullptr;
}

template <class T>
T* As(const Ref<Component>& r) {
    return r ? dynamic_cast<T*>(r.Get()) : nullptr;
}

GameObject* ColliderObjectAt(Vector2 world) {
    Collider2D* hit = Physics2D::OverlapPoint(world);
    return hit ? &hit->gameObject() : nullptr;
}

// Every enabled component of the object, copied first (a handler may add or remove components).
template <class Fn>
void SendToComponents(GameObject* object, Fn fn) {
    if (!object) return;
    std::vector<Ref<Component>> list;
    for (auto& c : object->components()) list.emplace_back(c.get());
    // The checks run just before each call, so a component that an earlier one disabled or marked
    // for destruction is skipped. Components added meanwhile are not in the copy and miss this
    // event.
    for (auto& r : list)
        if (Component* c = r.Get(); c && !c->destroyPending() && c->isActiveAndEnabled()) fn(*c);
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

EventSystem::EventSystem() {
    // Runs once, when Instance() is first called; the captured pointer stays usable because the
    // instance is a function-local static.
    Engine::Instance().AddFrameHook([this] { HeldStill(); }, kHeldPointerHookOrder);
}

void EventSystem::SetInputArea(float width, float height) {
    areaWidth_ = width > 0.0f ? width : 0.0f;
    areaHeight_ = height > 0.0f ? height : 0.0f;
}

Vector2 EventSystem::ToScreen(Vector2 logical) const {
    float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    float aw = areaWidth_ > 0.0f ? areaWidth_ : sw;
    float ah = areaHeight_ > 0.0f ? areaHeight_ : sh;
    // Scales both axes and flips y. With a 500 x 1000 area on a 1000 x 2000 screen, logical (100,
    // 250) becomes (200, 1500).
    return {logical.x * sw / aw, (ah - logical.y) * sh / ah};
}

Vector2 EventSystem::ToLogical(Vector2 screen) const {
    float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    float aw = areaWidth_ > 0.0f ? areaWidth_ : sw;
    float ah = areaHeight_ > 0.0f ? areaHeight_ : sh;
    return {sw > 0.0f ? screen.x * aw / sw : screen.x, sh > 0.0f ? ah - screen.y * ah / sh : screen.y};
}

Graphic* EventSystem::RaycastUI(Vector2 screen) {
    std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    static std::vector<Canvas::Element> elements;  // kept: hit tests run on every pointer move
    // Layout comes before Collect so that the hit tests see current rectangles. Walking both lists
    // backwards meets the last drawn graphic first, and the first match wins.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->Layout();
        (*c)->Collect(elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (e->blocksRaycasts && e->graphic->raycastTarget && (!e->clipped || e->clip.Contains(screen)) &&
                e->graphic->HitTest(screen))
                return e->graphic;
    }
    return nullptr;
}

void EventSystem::SetFocus(Component* control) {
    // A component that cannot take focus counts as nullptr, so passing one clears the current
    // focus.
    if (control && !dynamic_cast<FocusHandler*>(control)) control = nullptr;
    Component* old = focus_.Get();
    if (old == control) return;
    // The new focus is stored before the old control hears of it. If OnDeselect asks for the same
    // focus again, the equality check above returns and nothing recurses.
    focus_.Reset(control);
    if (FocusHandler* h = old ? dynamic_cast<FocusHandler*>(old) : nullptr) h->OnDeselect();
}

void EventSystem::TextTyped(const std::string& text) {
    if (FocusHandler* h = As<FocusHandler>(focus_)) h->OnTextInput(text);
}

void EventSystem::KeyPressed(EditKey key) {
    if (FocusHandler* h = As<FocusHandler>(focus_)) h->OnEditKey(key);
}

GameObject* EventSystem::pressedObject() const {
    return route_ == Route::None ? nullptr : target_.Get();
}

PointerEvent EventSystem::MakeEvent(Vector2 screen) {
    PointerEvent e;
    e.position = screen;
    // Measured against the previous position, so callers must build the event before they
    // overwrite lastScreen_ or clear route_.
    e.delta = route_ == Route::None ? Vector2{} : screen - lastScreen_;
    e.pressPosition = route_ == Route::None ? screen : pressScreen_;
    Camera* cam = Camera::main();
    e.worldPosition = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY() : screen;
    return e;
}

void EventSystem::Scroll(Vector2 logical, Vector2 notches) {
    float aw = areaWidth_ > 0.0f ? areaWidth_ : static_cast<float>(Screen::width);
    float ah = areaHeight_ > 0.0f ? areaHeight_ : static_cast<float>(Screen::height);
    if (blocked_ || !(logical.x >= 0.0f && logical.y >= 0.0f && logical.x <= aw && logical.y <= ah)) return;
    Vector2 screen = ToScreen(logical);
    Graphic* hit = RaycastUI(screen);
    Component* handler = hit ? FindHandler<ScrollHandler>(&hit->gameObject()) : nullptr;
    if (!handler) return;
    PointerEvent e = MakeEvent(screen);
    // During a held press MakeEvent fills in the pointer's travel, which is not part of a wheel
    // turn.
    e.delta = {};
    dynamic_cast<ScrollHandler*>(handler)->OnScroll(e, notches);
}

void EventSystem::PointerDown(Vector2 logical, int pointerId) {
    if (blocked_ || route_ != Route::None || pointerId != 0) return;
    float aw = areaWidth_ > 0.0f ? areaWidth_ : static_cast<float>(Screen::width);
    float ah = areaHeight_ > 0.0f ? areaHeight_ : static_cast<float>(Screen::height);
    if (!(logical.x >= 0.0f && logical.y >= 0.0f && logical.x <= aw && logical.y <= ah)) return;  // bars, NaN
    Vector2 screen = ToScreen(logical);
    PointerEvent e = MakeEvent(screen);
    pressScreen_ = lastScreen_ = screen;
    dragging_ = false;
    // Counts the press as movement, so HeldStill sends no drag on its next run.
    movedThisFrame_ = true;

    Graphic* hit = RaycastUI(screen);
    // A press anywhere but on the focused control ends its editing first.
    if (Component* f = focus_.Get()) {
        Component* pressHandler = hit ? FindHandler<PointerHandler>(&hit->gameObject()) : nullptr;
        // Compares objects, not components: a press on a child graphic that resolves to a handler
        // on the focused object keeps the focus.
        if (!pressHandler || &pressHandler->gameObject() != &f->gameObject()) {
            SetFocus(nullptr);
            if (blocked_ || route_ != Route::None) return;  // ending the edit blocked input
            hit = RaycastUI(screen);                        // or changed what is under the pointer
        }
    }
    if (hit) {
        route_ = Route::UI;
        // Either search may find nothing. The route is UI even so, which keeps the press from
        // reaching a collider behind the graphic.
        press_.Reset(FindHandler<PointerHandler>(&hit->gameObject()));
        drag_.Reset(FindHandler<DragHandler>(&hit->gameObject()));
        target_.Reset(press_ ? &press_->gameObject() : &hit->gameObject());
        over_ = true;
        if (PointerHandler* h = As<PointerHandler>(press_)) h->OnPress(e);
        return;
    }
    GameObject* object = ColliderObjectAt(e.worldPosition);
    if (!object) return;
    route_ = Route::World;
    target_.Reset(object);
    SendToComponents(object, [&](Component& c) { c.OnPointerDown(e); });
}

void EventSystem::PointerMove(Vector2 logical, int pointerId) {
    if (route_ == Route::None || pointerId != 0) return;
    Vector2 screen = ToScreen(logical);
    PointerEvent e = MakeEvent(screen);
    lastScreen_ = screen;
    movedThisFrame_ = true;
    if (route_ == Route::World) {
        SendToComponents(target_.Get(), [&](Component& c) { c.OnPointerDrag(e); });
        return;
    }
    PointerHandler* h = dragging_ ? nullptr : As<PointerHandler>(press_);
    if (h) {
        Graphic* hit = RaycastUI(screen);
        // Compares handlers, not graphics, so sliding between two child graphics of one button
        // causes no exit or enter.
        bool over = hit && FindHandler<PointerHandler>(&hit->gameObject()) == press_.Get();
        if (over != over_) {
            over_ = over;
            if (over)
                h->OnPressEnter(e);
            else
                h->OnPressExit(e);
        }
    }
    DragHandler* d = As<DragHandler>(drag_);
    if (!d) return;
    // With the default threshold of 10, a press at (100, 100) moved to (106, 108) has travelled
    // exactly 10 and starts the drag; at (106, 107) it is about 9.2 and does not.
    if (!dragging_ && (screen - pressScreen_).Magnitude() >= dragThreshold) {
        dragging_ = true;
        // The press becomes a drag: the pressed control lets go of its pressed look.
        if (PointerHandler* p = As<PointerHandler>(press_); p && press_.Get() != drag_.Get() && over_) {
            // Skipped when one component is both press and drag handler, and when the pointer had
            // already left, so the exit is not sent twice.
            over_ = false;
            p->OnPressExit(e);
        }
        // OnPressExit may have ended the press, which empties drag_.
        if (!(d = As<DragHandler>(drag_))) return;
        d->OnBeginDrag(e);
    }
    // The move that starts a drag also delivers OnDrag with the same event, unless OnBeginDrag
    // ended the press.
    if (dragging_ && (d = As<DragHandler>(drag_))) d->OnDrag(e);
}

void EventSystem::PointerUp(Vector2 logical, int pointerId) {
    if (route_ == Route::None || pointerId != 0) return;
    Vector2 screen = ToScreen(logical);
    // Handles a last jump as a move first, so a release beyond the threshold ends a drag and is
    // not taken for a click. If a handler ends the press during that move, EndPress finds no route
    // and sends nothing.
    if (screen != lastScreen_) PointerMove(logical, pointerId);
    EndPress(screen, true);
}

void EventSystem::EndPress(Vector2 screen, bool allowClick) {
    PointerEvent e = MakeEvent(screen);
    Route route = route_;
    // Local copies keep the targets reachable after the members are cleared below.
    Ref<GameObject> target = target_;
    Ref<Component> press = press_, drag = drag_;
    bool dragging = dragging_;
    // Cleared first: a handler may start something that presses again or blocks input.
    route_ = Route::None;
    target_.Reset();
    press_.Reset();
    drag_.Reset();
    dragging_ = false;
    if (route == Route::World) {
        SendToComponents(target.Get(), [&](Component& c) { c.OnPointerUp(e); });
        return;
    }
    if (route != Route::UI) return;
    if (PointerHandler* h = As<PointerHandler>(press)) {
        h->OnRelease(e);
        // A click needs the release to land on the handler that took the press. The ray is cast
        // after OnRelease, so changes made there count.
        if (allowClick && !dragging) {
            Graphic* hit = RaycastUI(screen);
            if (hit && FindHandler<PointerHandler>(&hit->gameObject()) == press.Get())
                if (PointerHandler* again = As<PointerHandler>(press)) again->OnClick(e);
        }
    }
    if (dragging)
        if (DragHandler* d = As<DragHandler>(drag)) d->OnEndDrag(e);
}

void EventSystem::HeldStill() {
    bool moved = movedThisFrame_;
    // Cleared before the early returns, so a move suppresses the repeat for one run of the hook
    // only.
    movedThisFrame_ = false;
    if (route_ != Route::World || moved) return;
    // The pressed object is gone. Without dropping the route here, PointerDown would keep ignoring
    // new presses until a release arrived.
    if (!target_) {
        route_ = Route::None;
        return;
    }
    PointerEvent e = MakeEvent(lastScreen_);
    SendToComponents(target_.Get(), [&](Component& c) { c.OnPointerDrag(e); });
}

void EventSystem::SetBlocked(bool blocked) {
    // Set before EndPress so that a handler pressing again from its release callback is turned
    // away.
    blocked_ = blocked;
    if (blocked && route_ != Route::None) EndPress(lastScreen_, false);
}

void EventSystem::Reset() {
    // The stored positions and over_ keep old values, which is harmless because PointerDown writes
    // them before a new UI press uses them.
    route_ = Route::None;
    target_.Reset();
    press_.Reset();
    drag_.Reset();
    focus_.Reset();
    dragging_ = false;
    blocked_ = false;
    movedThisFrame_ = false;
    areaWidth_ = areaHeight_ = 0.0f;
}

}  // namespace Platform
