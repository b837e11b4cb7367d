#pragma once
// Lights a barrier while a rope segment rests on it; the segment that lit it owns it and alone turns it off.
// The outline effect itself comes with the level objects; `outlineAlpha` stands for its colour's alpha until
// then.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class BlockOutline : public Platform::Component {
  public:
    std::string key;            // name of the segment that owns the outline; empty when none
    bool check = false;         // lit and owned
    float outlineAlpha = 0.0f;  // alpha of the outline colour: 1 lit, 0 dark

    void Start() override;
    // Called by rope segments with their object's name: true while the segment touches the block, false when
    // it stops touching or goes away. Ignored while the component is disabled.
    void TurnOutline(const std::string& newKey, bool value);
};

}  // namespace Assets::Larkspan::Script
