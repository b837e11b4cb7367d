#pragma once
// Authoring aid beside the rope rig: sweeps one segment between four reference objects and keeps the
// resulting path as coloured debug lines (segment i red, green or blue by i mod 3). Nothing calls it in play.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "rope/RopeCast.h"

namespace DrawRope {

class RopeControl;

class DebugCastLine : public Platform::Component {
  public:
    struct Line {
        Platform::Vector2 from, to;
        Platform::Color color;
    };

    Platform::Ref<RopeControl> ropeControl;
    Platform::Ref<Platform::GameObject> oldStart, oldEnd, newStart, newEnd;
    bool isCastLine = true;   // read by nothing
    std::vector<Line> lines;  // the last drawn path, for the debug overlay

    void Fields(Platform::FieldVisitor& f) override;
    // Resets the rig and starts it from (0, 1) to (0, -1) with the hand at (1, 1) and a length limit of 20.
    void Start() override;
    // The one-segment sweep over the reference objects' positions, radius 0.05, every layer but the last.
    RopeCast::Path LineCast();
    void DebugPoints(const RopeCast::Path& points);
};

}  // namespace DrawRope
