#pragma once
// A creature that lunges out to its far position and back; with onOffColl it bites (collider on) from the
// moment it leaves its rest position until it starts back.

#include "level/BackAndForth.h"

namespace Assets::Larkspan::Script {

class Aligator : public BackAndForth {
  protected:
    bool Prepare() override;
    void MoveBegins() override;
};

}  // namespace Assets::Larkspan::Script
