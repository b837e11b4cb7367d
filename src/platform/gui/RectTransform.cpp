/*
 * Computes rectangles from anchors, pivot and sizeDelta, and keeps the transform's position in
 * step with the anchored one. Sizes are not stored: each query climbs through the parents'
 * rectangles. Position works both ways: Layout writes anchor reference plus anchored position to
 * the transform, and remembers what it wrote so that a later direct move of the transform can be
 * recognised and adopted.
 */
#include "platform/gui/RectTransform.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/UiKind.h"

namespace Platform {

LONGARM_COMPONENT(RectTransform)

UIRect RectTransform::ParentRect() const {
    Transform* parent = transform().parent();
    // With an empty parent rectangle the anchors contribute nothing, so the size is sizeDelta
    // alone.
    if (!parent) return {};
    const RectTransform* p = UiRectOf(parent->gameObject());
    return p ? p->rect() : UIRect{};
}

Vector2 RectTransform::size() const {
    UIRect parent = ParentRect();
    return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

UIRect RectTransform::rect() const {
    return RectIn(ParentRect());
}

UIRect RectTransform::RectIn(const UIRect& parent) const {
    Vector2 s{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
              parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The local origin is the pivot: a 100x50 size with pivot (0.5, 0.5) gives (-50, -25, 100,
    // 50).
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(int axis, float value) {
    // Solves the size formula for sizeDelta: in a parent 400 wide with anchors 0 to 1, a width of
    // 300 stores -100.
    UIRect parent = ParentRect();
    if (axis == 0)
        sizeDelta.x = value - parent.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = value - parent.height * (anchorMax.y - anchorMin.y);
}

Vector2 RectTransform::AnchorReference(const UIRect& p) const {
    // The point between the anchors at the pivot's fractions: with stretched anchors the pivot keeps its
    // place relative to the stretched span.
    float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float fy = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {p.x + p.width * fx, p.y + p.height * fy};
}

bool RectTransform::TransformMoved() const {
    // True only if the transform moved while the anchored position stayed as last laid out; if
    // both changed, the anchored position wins.
    return synced_ && anchoredPosition_ == lastAnchored_ && transform().localPosition().XY() != lastLocal_;
}

Vector2 RectTransform::anchoredPosition() const {
    if (TransformMoved()) return transform().localPosition().XY() - lastReference_;
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    // Without this, setting the same value again after a direct move would look like
    // TransformMoved, and Layout would replace the value with the moved position.
    synced_ = false;
    Layout();
}

void RectTransform::Layout() {
    Layout(ParentRect());
}

void RectTransform::Layout(const UIRect& parentRect) {
    // Takes over a direct move first; otherwise the write below would snap the object back.
    if (TransformMoved()) anchoredPosition_ = transform().localPosition().XY() - lastReference_;
    Vector2 reference = AnchorReference(parentRect);
    Vector3 local = transform().localPosition();
    Vector2 xy = reference + anchoredPosition_;
    // Unchanged positions are not written again, so caches watching transform changes stay valid.
    if (local.x != xy.x || local.y != xy.y) transform().SetLocalPosition({xy.x, xy.y, local.z});
    synced_ = true;
    lastAnchored_ = anchoredPosition_;
    lastReference_ = reference;
    lastLocal_ = xy;
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    UIRect r = rect();
    const Transform& t = transform();
    // Corners run lower left, upper left, upper right, lower right, before any rotation.
    out[0] = t.TransformPoint({r.x, r.y});
    out[1] = t.TransformPoint({r.x, r.y + r.height});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height});
    out[3] = t.TransformPoint({r.x + r.width, r.y});
}

bool RectTransform::Contains(Vector2 worldPoint) const {
    Vector3 s = transform().lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;  // collapsed: nothing to hit
    return rect().Contains(transform().InverseTransformPoint(worldPoint));
}

}  // namespace Platform
