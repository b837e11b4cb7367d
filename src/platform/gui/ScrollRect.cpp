/*
 * Moves a content rectangle under a viewport by rewriting the content's anchored position. Drag
 * events and wheel steps set it directly, while LateUpdate coasts or springs it between drags,
 * measures the finger's speed during one and reports movement. They share CalculateOffset, which
 * compares the two rectangles in viewport space and returns the correction back to the nearest
 * end. EnsureLayout has to run before bounds are read, because the content's layout controller may
 * still change its size. The release speed lives in velocity_, which a new drag, a wheel step or
 * disabling clears.
 */
#include "platform/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/Time.h"
#include "platform/gui/LayoutController.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

LONGARM_COMPONENT(ScrollRect)

namespace {

constexpr float kRestSpeed = 1.0f;      // canvas units per second below which coasting stops
constexpr float kSnapDistance = 0.01f;  // canvas units from its end at which a spring-back ends

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// How far a finger pulling `overStretch` past an end moves the content: less and less the further it pulls.
float RubberDelta(float overStretch, float viewSize) {
    // A view without size has nothing to scale by, and the next line divides by it.
    if (viewSize <= 0.0f) return 0.0f;
    // The result nears viewSize but never reaches it: in a 400-unit view, a pull of 100 gives k =
    // 1 - 1/1.1375, about 0.121, so the content moves about 48.
    float k = 1.0f - 1.0f / ((std::fabs(overStretch) * 0.55f / viewSize) + 1.0f);
    return k * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds, never overshooting.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps an elasticity of 0 from dividing by zero below; the spring then lands almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it. With smoothTime 0.1 and dt 0.02, x is 0.4 and decay
    // about 0.67, so a resting content 100 units out is about 94 out after that frame.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step passed the target or began on it; ending there with no speed prevents
    // swinging around the end.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = 0.0f;
    }
    return out;
}

}  // namespace

void ScrollRect::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* ScrollRect::View() const {
    // The fallback is this object's own rectangle, which Awake adds when there is none.
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::EnsureLayout() const {
    RectTransform* c = content.Get();
    if (!c) return;
    // Position and anchors are settled first, then the controller may resize the content, so
    // corners read afterwards match both.
    c->Layout();
    if (LayoutController* lc = c->layoutController()) lc->ApplyLayout();
}

void ScrollRect::GetBounds(Box& view, Box& box) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    view = box = {};
    if (!v) return;
    UIRect r = v->rect();
    view = {r.min(), r.max()};
    if (!c) return;
    Vector2 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = v->transform();
    // All four corners are taken into viewport space and boxed, so the comparison still holds if
    // the content is scaled or turned against the view.
    box.min = box.max = vt.InverseTransformPoint(corners[0]);
    for (int i = 1; i < 4; ++i) {
        Vector2 p = vt.InverseTransformPoint(corners[i]);
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    // A content smaller than the view moves as if it filled the view, placed by its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Get(view.size(), axis) - Get(box.size(), axis);
        if (excess <= 0.0f) continue;
        // With a view of 0..400 and a content of 300..400 whose pivot y is 1, excess is 300 and
        // shift 150, so the box becomes 0..400 and a short list rests at the top.
        float shift = excess * (Get(c->pivot, axis) - 0.5f);
        Set(box.min, axis, Get(box.min, axis) - shift - excess * 0.5f);
        Set(box.max, axis, Get(box.max, axis) - shift + excess * 0.5f);
    }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Box view, box;
    GetBounds(view, box);
    if (horizontal) {
        // A negative minOffset is a gap at the left, a positive maxOffset one at the right. With a
        // view of 0..400, a box of -200..600 and delta 250, the left edge would land at 50, so the
        // offset is -50. The 0.001 margins ignore rounding.
        float minOffset = view.min.x - (box.min.x + delta.x);
        float maxOffset = view.max.x - (box.max.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        // The top end wins when the content is pulled both ways (it is no taller than the view).
        float minOffset = view.min.y - (box.min.y + delta.y);
        float maxOffset = view.max.y - (box.max.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

Vector2 ScrollRect::ViewPoint(Vector2 screen) const {
    RectTransform* v = View();
    // Measuring in viewport space cancels the canvas scale, and the moving content does not
    // disturb the reading.
    return v ? v->transform().InverseTransformPoint(screen) : screen;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    // A locked axis keeps its present value, and an unchanged position is not written at all.
    if (position != now) c->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    // Leaving dragging_ false here makes the OnDrag calls that follow do nothing.
    if (!content || !isActiveAndEnabled()) return;
    EnsureLayout();
    velocity_ = {};
    dragging_ = true;
    // From where the finger went down, so the content stays under it.
    pointerStart_ = ViewPoint(e.pressPosition);
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c || !isActiveAndEnabled()) return;
    EnsureLayout();
    // Always computed from the start of the drag, not added to the last position, so the rubber
    // resistance does not compound from event to event.
    Vector2 position = contentStart_ + (ViewPoint(e.position) - pointerStart_);
    // The bounds are measured where the content is now, so the delta is relative to that and not
    // to contentStart_.
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past an end the content follows the finger less and less.
        Box view, box;
        GetBounds(view, box);
        // The offset has already put the content at its end; subtracting the damped part lets it
        // out again, so 100 past the end shows as about 48 in a 400-unit view.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    // velocity_ is kept, and the next LateUpdate coasts or springs with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent&, Vector2 notches) {
    RectTransform* c = content.Get();
    if (dragging_ || !c || !isActiveAndEnabled()) return;
    // One NaN or infinity would stay in the anchored position and spoil every later step computed
    // from it.
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y) || !std::isfinite(scrollSensitivity)) return;
    EnsureLayout();
    // Content moves against the notch: one notch up at sensitivity 140 lowers it by 140 and
    // reveals what lies above.
    Vector2 delta{-notches.x, -notches.y};
    if (horizontal && !vertical && notches.x == 0.0f) delta = {notches.y, 0.0f};
    delta = delta * scrollSensitivity;
    Vector2 position = c->anchoredPosition() + delta;
    if (movementType != MovementType::Unrestricted)
        position += CalculateOffset(position - c->anchoredPosition());
    velocity_ = {};
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // The first LateUpdate after enabling then only records the position, so a move made meanwhile
    // is neither reported nor taken for finger speed.
    havePrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    EnsureLayout();
    float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset({});
    // A drag places the content itself, and a view at rest inside its ends skips the work.
    if (!dragging_ && dt > 0.0f && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Get(velocity_, axis);
            float p = Get(position, axis);
            float off = Get(offset, axis);
            if (movementType == MovementType::Elastic && off != 0.0f) {
                // Spring back inside.
                float target = p + off;
                // The coasting speed is handed to the spring, so a content that ran past its end
                // slows and turns back smoothly.
                p = SmoothDamp(p, target, v, elasticity, dt);
                if (std::fabs(target - p) < kSnapDistance) {
                    p = target;
                    v = 0.0f;
                }
            } else if (inertia) {
                float rate = decelerationRate >= 0.0f ? std::min(decelerationRate, 1.0f) : 0.0f;  // NaN: 0
                // Raising to dt makes the slowdown independent of frame rate: at 0.135, half a
                // second leaves about 0.37 of the speed however many frames it took.
                v *= std::pow(rate, dt);
                if (std::fabs(v) < kRestSpeed) v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
            Set(velocity_, axis, v);
            Set(position, axis, p);
        }
        if (movementType == MovementType::Clamped) {
            // Coasting into an end stops there.
            Vector2 back = CalculateOffset(position - c->anchoredPosition());
            position += back;
            if (back.x != 0.0f) velocity_.x = 0.0f;
            if (back.y != 0.0f) velocity_.y = 0.0f;
        }
        // A locked axis must not keep a speed, or the block would run each frame without moving
        // anything.
        if (!horizontal) velocity_.x = 0.0f;
        if (!vertical) velocity_.y = 0.0f;
        SetContentPosition(position);
    }
    // Read after the movement above, so drags, coasting and positions set by code all count as
    // changes.
    Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && dt > 0.0f && havePrev_) {
        // The release speed: the finger's recent speed, smoothed over a few frames.
        Vector2 measured = (now - prevPosition_) / dt;
        // At dt 0.02 each frame takes in a fifth of the measured speed, so a finger that stops
        // before lifting bleeds the speed away; frames of 0.1 s or more replace it outright.
        float k = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (measured - velocity_) * k;
    }
    if (havePrev_ && now != prevPosition_) onValueChanged.Invoke();
    prevPosition_ = now;
    havePrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() const {
    EnsureLayout();
    Box view, box;
    GetBounds(view, box);
    float hidden = box.size().x - view.size().x;
    // Nothing is hidden, so the division below is avoided and the side of the start decides.
    if (hidden <= 0.001f) return view.min.x > box.min.x ? 1.0f : 0.0f;
    // A view of 0..400 over a box of -150..850 hides 600 and reads 0.25; a content pulled past an
    // end reads outside 0..1.
    return (view.min.x - box.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    EnsureLayout();
    Box view, box;
    GetBounds(view, box);
    float hidden = box.size().y - view.size().y;
    if (hidden <= 0.001f) return view.min.y > box.min.y ? 1.0f : 0.0f;
    return (view.min.y - box.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAxis(0, value.x);
    SetNormalizedAxis(1, value.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c || std::isnan(value)) return;
    EnsureLayout();
    Box view, box;
    GetBounds(view, box);
    float hidden = Get(box.size(), axis) - Get(view.size(), axis);
    // The inverse of the getters: 0.25 with 600 hidden wants the box to start 150 before the view.
    // The value is not clamped, so 1.5 lands past the end.
    float wantMin = Get(view.min, axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    float target = Get(position, axis) + wantMin - Get(box.min, axis);
    if (std::fabs(target - Get(position, axis)) <= 0.01f) return;
    Set(position, axis, target);
    Set(velocity_, axis, 0.0f);
    // Written directly and not through SetContentPosition, so code can also place an axis the user
    // cannot scroll.
    c->SetAnchoredPosition(position);
}

}  // namespace Platform
