#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/LayoutController.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiKind.h"
#include "platform/gui/backend/UIPass.h"

namespace Platform {

LONGARM_COMPONENT(Canvas)

namespace {

// Children first get their own position from the parent's rectangle (known here, so each child need not
// look it up), then their layout controller places their children.
void LayoutBelow(Transform& t, const UIRect& rect) {
    for (Transform* child : t.children()) {
        if (RectTransform* rt = UiRectOf(child->gameObject())) {
            rt->Layout(rect);
            if (LayoutController* lc = rt->layoutController()) lc->ApplyLayout();
            LayoutBelow(*child, rt->RectIn(rect));
        } else {
            LayoutBelow(*child, UIRect{});
        }
    }
}

// A transform's local-to-world map: world = (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map followed by the child's local one (scale, then rotation, then translation).
    Affine Then(const Transform& t) const {
        Vector3 s = t.localScale();
        Vector3 p = t.localPosition();
        float r = t.localRotation();
        float cs = 1.0f, sn = 0.0f;
        if (r != 0.0f) {
            float rad = r * 0.017453292519943295f;
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        // Columns of the local map.
        float la = cs * s.x, lb = sn * s.x, lc = -sn * s.y, ld = cs * s.y;
        Affine o;
        o.a = a * la + c * lb;
        o.b = b * la + d * lb;
        o.c = a * lc + c * ld;
        o.d = b * lc + d * ld;
        o.tx = a * p.x + c * p.y + tx;
        o.ty = b * p.x + d * p.y + ty;
        return o;
    }
};

// The screen-aligned box around a rectangle under a map.
UIRect Bounds(const Affine& m, const UIRect& r) {
    Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                    m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

UIRect Intersect(const UIRect& a, const UIRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rectangles that only touch do not overlap.
bool Overlaps(const UIRect& a, const UIRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    float scale = 1.0f;
    Vector2 offset{};
    bool clipped = false;
    UIRect clip{};
    Affine world;  // the parent's local-to-world map
};

// Components are read in place (no lists built, no casts to find them): this runs for every object before
// each draw and hit test. `parentRect` is the parent's rectangle; the caller checked that `o` is active.
void CollectBelow(const GameObject& o, const UIRect& parentRect, Inherited in,
                  std::vector<Canvas::Element>& out) {
    const Affine world = in.world.Then(o.transform());
    const RectTransform* rt = nullptr;
    bool masks = false, graphics = false;
    for (const auto& c : o.components()) {
        if (c->destroyPending() || !c->enabled()) continue;
        unsigned kind = UiKindOf(*c);
        if (kind & kUiGroup) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (g->ignoreParentGroups) {
                in.alpha = 1.0f;
                in.blocksRaycasts = true;
            }
            in.alpha *= g->alpha > 0.0f ? std::min(g->alpha, 1.0f) : 0.0f;  // NaN counts as 0
            in.blocksRaycasts = in.blocksRaycasts && g->blocksRaycasts;
        }
        if (kind & kUiSelectable) {
            float k = static_cast<const Selectable*>(c.get())->VisualScale();
            if (k != 1.0f) {
                // Scale about the control's pivot, on top of the scaling inherited from pressed ones above.
                Vector2 p = world.Apply({0.0f, 0.0f});
                in.offset = p * (1.0f - k) + in.offset * k;
                in.scale *= k;
            }
        }
        if ((kind & kUiRect) && !rt) rt = static_cast<const RectTransform*>(c.get());
        masks = masks || (kind & kUiMask);
        graphics = graphics || (kind & kUiGraphic);
    }
    const UIRect rect = rt ? rt->RectIn(parentRect) : UIRect{};
    UIRect bounds{};
    if (rt && (masks || in.clipped)) bounds = Bounds(world, rect);
    // Graphics wholly outside the clip are culled; a drawn-only press dip never moves them into it.
    if (graphics && !(in.clipped && !Overlaps(bounds, in.clip))) {
        for (const auto& c : o.components()) {
            if (c->destroyPending() || !c->enabled() || !(UiKindOf(*c) & kUiGraphic)) continue;
            out.push_back({static_cast<Graphic*>(c.get()), in.alpha, in.blocksRaycasts, in.scale, in.offset,
                           in.clipped, in.clip});
        }
    }
    if (masks && rt) {
        in.clip = in.clipped ? Intersect(in.clip, bounds) : bounds;
        in.clipped = true;
    }
    in.world = world;
    for (Transform* child : o.transform().children())
        if (child->gameObject().activeSelf()) CollectBelow(child->gameObject(), rect, in, out);
}

}  // namespace

std::vector<Ref<Canvas>>& Canvas::Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

void Canvas::Awake() {
    Backend::EnsureUiPass();
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    auto& reg = Registry();
    reg.erase(std::remove_if(reg.begin(), reg.end(), [](const Ref<Canvas>& r) { return !r; }), reg.end());
    reg.emplace_back(this);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    float s = scaler->ScaleFactor(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    return s > 0.0f ? s : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Layout() {
    RectTransform* rt = UiRectOf(gameObject());
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    if (isRootCanvas()) {
        float s = scaleFactor();
        float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {w / s, h / s};
        Transform& t = transform();
        // Written only when they change, so caches watching transform changes stay valid.
        if (t.rotation() != 0.0f) t.SetRotation(0.0f);
        if (t.localScale() != Vector3{s, s, 1.0f}) t.SetLocalScale({s, s, 1.0f});
        Vector3 p = t.position();
        if (p.x != w * 0.5f || p.y != h * 0.5f) t.SetPosition({w * 0.5f, h * 0.5f, p.z});
    }
    if (LayoutController* lc = rt->layoutController()) lc->ApplyLayout();
    LayoutBelow(transform(), rt->rect());
}

void Canvas::Collect(std::vector<Element>& out) const {
    out.clear();
    Inherited in;
    // Groups above a nested canvas still count.
    if (Transform* parent = transform().parent()) {
        CanvasGroup::Effect e = CanvasGroup::EffectOn(parent->gameObject());
        in.alpha = e.alpha;
        in.blocksRaycasts = e.blocksRaycasts;
        const Transform* chain[64];
        int n = 0;
        for (const Transform* t = parent; t && n < 64; t = t->parent()) chain[n++] = t;
        while (n > 0) in.world = in.world.Then(*chain[--n]);
    }
    if (!gameObject().activeInHierarchy()) return;
    const Transform* parent = transform().parent();
    const RectTransform* parentRt = parent ? UiRectOf(parent->gameObject()) : nullptr;
    CollectBelow(gameObject(), parentRt ? parentRt->rect() : UIRect{}, in, out);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : Registry())
        if (Canvas* c = r.Get(); c && !c->destroyPending() && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace Platform
