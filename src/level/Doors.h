#pragma once
// A sliding door between its authored rest position and its far position: closed (collider on) whenever a
// move ends away from the rest position, open when it ends there. It moves with the default easing.

#include "level/BackAndForth.h"

namespace Assets::Larkspan::Script {

class Doors : public BackAndForth {
  protected:
    bool Prepare() override;
    void MoveEnds() override;
    bool HasEase() const override { return false; }
};

}  // namespace Assets::Larkspan::Script
