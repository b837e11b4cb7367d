#pragma once
// Lights a barrier while a rope segment rests on it; the segment that lit it owns it and alone turns it off.
// The light is the object's SpriteOutline: its colour's alpha follows outlineAlpha.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/SpriteOutline.h"

namespace Assets::Larkspan::Script {

class BlockOutline : public Platform::Component {
  public:
    Platform::SpriteOutline* outline = nullptr;  // found at start; without one the block is never lit
    std::string key;                             // name of the segment that owns the outline; empty when none
    bool check = false;                          // lit and owned
    float outlineAlpha = 0.0f;                   // alpha of the outline colour: 1 lit, 0 dark

    void Start() override;
    // Called by rope segments with their object's name: true while the segment touches the block, false when
    // it stops touching or goes away. Ignored while the component is disabled.
    void TurnOutline(const std::string& newKey, bool value);

  private:
    void SetAlpha(float alpha);
};

}  // namespace Assets::Larkspan::Script
