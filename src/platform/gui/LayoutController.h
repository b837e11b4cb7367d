#pragma once
// Something that sizes its object's rectangle to its content and places its children (a grid layout);
// the canvas layout runs it right after the object's own layout, before the children's.

namespace Platform {

class LayoutController {
  public:
    virtual ~LayoutController() = default;
    // Recomputes only when something the layout depends on changed since the last call; cheap otherwise.
    virtual void ApplyLayout() = 0;
};

}  // namespace Platform
