#pragma once
// The user-interface roles of a component, learnt once per C++ type: layout, drawing and input run over
// every object each frame, where dynamic_cast on each component costs more than the work itself.

#include "platform/core/Component.h"

namespace Platform {

class GameObject;
class RectTransform;

enum UiKind : unsigned {
    kUiRect = 1u << 0,        // RectTransform
    kUiGraphic = 1u << 1,     // Graphic (images, texts)
    kUiGroup = 1u << 2,       // CanvasGroup
    kUiSelectable = 1u << 3,  // Selectable (buttons, toggles, drop-downs, input fields)
    kUiMask = 1u << 4,        // RectMask2D
};

// The roles of the component's dynamic type (0 for none).
unsigned UiKindOf(const Component& c);
// The object's first live RectTransform, or nullptr.
RectTransform* UiRectOf(const GameObject& o);

}  // namespace Platform
