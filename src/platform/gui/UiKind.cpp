/*
 * Sorts components into role bits by their dynamic type, remembering each type's answer for the
 * life of the program; UiRectOf uses those bits to find an object's rectangle.
 */
#include "platform/gui/UiKind.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"

namespace Platform {

unsigned UiKindOf(const Component& c) {
    // A few dozen component types at most: a short list searched by the type's identity.
    static std::vector<std::pair<const std::type_info*, unsigned>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, kind] : known)
        if (t == type) return kind;
    // Derived classes count too: a Toggle passes the Selectable test and gets 8. A type with no
    // role is stored as 0, so it isn't tested again.
    unsigned kind = 0;
    if (dynamic_cast<const RectTransform*>(&c)) kind |= kUiRect;
    if (dynamic_cast<const Graphic*>(&c)) kind |= kUiGraphic;
    if (dynamic_cast<const CanvasGroup*>(&c)) kind |= kUiGroup;
    if (dynamic_cast<const Selectable*>(&c)) kind |= kUiSelectable;
    if (dynamic_cast<const RectMask2D*>(&c)) kind |= kUiMask;
    known.emplace_back(type, kind);
    return kind;
}

RectTransform* UiRectOf(const GameObject& o) {
    for (const auto& c : o.components())
        if (!c->destroyPending() && (UiKindOf(*c) & kUiRect)) return static_cast<RectTransform*>(c.get());
    // The static_cast above relies on the kUiRect bit, which is set only after a successful
    // dynamic_cast.
    return nullptr;
}

}  // namespace Platform
