#pragma once
// A fish that swims to its far position and back, turning round at every start; with onOffColl it is
// dangerous from its arrival at the far position until it is back at rest.

#include "level/BackAndForth.h"

namespace Assets::Larkspan::Script {

class Piranha : public BackAndForth {
  protected:
    bool Prepare() override;
    void MoveBegins() override;
    void MoveEnds() override;
};

}  // namespace Assets::Larkspan::Script
