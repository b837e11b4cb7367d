#include "platform/gui/Canvas.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/backend/UIPass.h"

namespace Platform {

LONGARM_COMPONENT(Canvas)

namespace {

void LayoutBelow(Transform& t) {
    for (Transform* child : t.children()) {
        if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) rt->Layout();
        LayoutBelow(*child);
    }
}

struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    float scale = 1.0f;
    Vector2 offset{};
};

void CollectBelow(const GameObject& o, Inherited in, std::vector<Canvas::Element>& out) {
    if (!o.activeInHierarchy()) return;
    std::vector<CanvasGroup*> groups;
    o.GetComponents(groups);
    for (CanvasGroup* g : groups) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            in.alpha = 1.0f;
            in.blocksRaycasts = true;
        }
        in.alpha *= g->alpha > 0.0f ? std::min(g->alpha, 1.0f) : 0.0f;  // NaN counts as 0
        in.blocksRaycasts = in.blocksRaycasts && g->blocksRaycasts;
    }
    if (Button* b = o.GetComponent<Button>(); b && b->enabled()) {
        float k = b->VisualScale();
        if (k != 1.0f) {
            // Scale about the button's pivot, on top of the scaling inherited from pressed buttons above.
            Vector2 c = o.transform().position().XY();
            in.offset = c * (1.0f - k) + in.offset * k;
            in.scale *= k;
        }
    }
    std::vector<Graphic*> graphics;
    o.GetComponents(graphics);
    for (Graphic* g : graphics)
        if (g->enabled()) out.push_back({g, in.alpha, in.blocksRaycasts, in.scale, in.offset});
    for (Transform* child : o.transform().children()) CollectBelow(child->gameObject(), in, out);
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
    if (isRootCanvas()) {
        float s = scaleFactor();
        float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        RectTransform* rt = gameObject().GetComponent<RectTransform>();
        if (!rt) rt = gameObject().AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {w / s, h / s};
        Transform& t = transform();
        t.SetRotation(0.0f);
        t.SetLocalScale({s, s, 1.0f});
        t.SetPosition({w * 0.5f, h * 0.5f, t.position().z});
    }
    LayoutBelow(transform());
}

void Canvas::Collect(std::vector<Element>& out) const {
    Inherited in;
    // Groups above a nested canvas still count.
    if (Transform* parent = transform().parent()) {
        CanvasGroup::Effect e = CanvasGroup::EffectOn(parent->gameObject());
        in.alpha = e.alpha;
        in.blocksRaycasts = e.blocksRaycasts;
    }
    CollectBelow(gameObject(), in, out);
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
