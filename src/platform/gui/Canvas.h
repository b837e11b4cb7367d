#pragma once
// Root of a user-interface tree drawn over the world (overlay): sized to the screen through its scaler.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

class Graphic;

// Coordinates: a canvas lays out in canvas units (the scaler's reference resolution) with y up; its root
// maps them to screen pixels (origin bottom-left, y up), so a UI object's world position is its screen
// position. Draw order: canvases by sortingOrder (then creation), inside one canvas depth-first in sibling
// order, later on top. Pointer hits go the reverse way. A Canvas below another canvas adds nothing yet:
// its objects belong to the outer canvas.
class Canvas : public Component {
  public:
    int sortingOrder = 0;  // higher draws later and is hit first

    // One graphic to draw this frame, with what the canvas groups and pressed buttons above leave it.
    struct Element {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;          // canvas groups' alpha product
        bool blocksRaycasts = true;  // no canvas group above switches hits off
        // Drawn-only scale of pressed buttons above: a vertex p is drawn at p * scale + offset.
        float scale = 1.0f;
        Vector2 offset{};
        // Inside a RectMask2D: drawn and hit only within `clip` (screen pixels, screen-aligned).
        bool clipped = false;
        UIRect clip{};
    };

    // Layout pixels to screen pixels: the CanvasScaler on this object for the screen size, else 1.
    float scaleFactor() const;
    // True unless another Canvas sits above this one.
    bool isRootCanvas() const;
    // Places the root over the screen (Screen::width x Screen::height) and lays out every RectTransform
    // below, parents first. Drawing and hit tests run it; code may run it to read fresh positions.
    void Layout();
    // The graphics of active, enabled objects below, in draw order; graphics wholly outside their mask's
    // rectangle are left out. `out` is cleared first.
    void Collect(std::vector<Element>& out) const;

    // Active, enabled root canvases in draw order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void Awake() override;
    void Fields(FieldVisitor& f) override { f("sortingOrder", sortingOrder); }

  private:
    static std::vector<Ref<Canvas>>& Registry();
};

}  // namespace Platform
