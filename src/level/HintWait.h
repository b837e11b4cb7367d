#pragma once
// On a hint marker: the hand waits this long at the marker before it goes on (a door to open, a cloud to
// thin). The level checker's drag holds the hand there; the marker's own sprite (a stopwatch) shows the
// player where to wait when the hint is drawn.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class HintWait : public Platform::Component {
  public:
    float seconds = 0.0f;  // game seconds to hold the hand at the marker, at least 0

    void Fields(Platform::FieldVisitor& f) override { f("seconds", seconds); }
};

}  // namespace Assets::Larkspan::Script
