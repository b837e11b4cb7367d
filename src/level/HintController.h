#pragma once
// A level's hint: the hidden object whose first child is a line template and whose other children mark the
// path that solves the level; asked for, it draws the path as line copies from marker to marker, once.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"
#include "platform/render/SpriteRenderer.h"

namespace Assets::Larkspan::Script {

class HintController : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::Transform>> listNextPoint;  // the markers in path order
    bool listBuilt = false;                        // listNextPoint has been built (Config ran)
    Platform::Ref<Platform::GameObject> linePref;  // line template (tiled or sliced sprite, pivot at its
                                                   // left end); the first child when unset; kept hidden
    Platform::Ref<Platform::SpriteRenderer> line;  // the last line drawn
    bool alreadyHint = false;                      // this level's hint has been drawn
    // Level data for the level checker: a first tutorial level whose lesson is the straight drag, so a
    // straight drag from the hand to the reward may win it.
    bool tutorial = false;

    void Start() override;
    void Fields(Platform::FieldVisitor& f) override;

    // The markers: every child after the first, in order; hides the line template.
    void Config();
    // Draws the hint once per level and marks the free hint as used; later calls do nothing.
    virtual void CreateHint();
    // The world positions of the markers (the path from the hand to the reward), building the list first.
    std::vector<Platform::Vector2> PathPoints();
    // For each marker of PathPoints, the seconds the hand waits there (its HintWait; 0 without one).
    std::vector<float> PathWaits();
    // The z rotation in degrees of a line along d: 0 for a zero step, negative below the x axis.
    static float LineAngle(Platform::Vector2 d);
};

}  // namespace Assets::Larkspan::Script
