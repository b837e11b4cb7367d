#pragma once
// A skeletal animation on a canvas: a graphic that fits the skeleton's bounds into its rectangle.

#include "platform/anim/SkeletonPlayer.h"
#include "platform/gui/Graphic.h"

namespace Platform {

// The skeleton's bounds (its file's "bounds", else the setup pose) are stretched over the rectangle, or
// with preserveAspect fitted inside it keeping their shape, centred. Drawn in UI order like any graphic;
// each attachment is art rasterised at the size it takes on the screen, tinted by its slot colour times the
// graphic's colour. At rest in the setup pose a file's setup sprite is drawn instead, over the bounds.
class SkeletalUiAnimation : public Graphic, public Anim::SkeletonPlayer {
  public:
    bool preserveAspect = false;  // as Image: false stretches the bounds over the rectangle

    void Fields(FieldVisitor& f) override {
        Graphic::Fields(f);
        PlayerFields(f);
        f("preserveAspect", preserveAspect);
    }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void PopulateMesh(UIMesh& mesh, float alpha) override;
};

}  // namespace Platform
