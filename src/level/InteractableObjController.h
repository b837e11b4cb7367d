#pragma once
// A level object that answers a win or a loss; the rope hands it to the level flow when it touches an enemy.
// Only the type exists so far: its animations and remarks come with the map controller.

#include "platform/core/Component.h"

namespace Assets::Larkspan::Script {

class InteractableObjController : public Platform::Component {};

}  // namespace Assets::Larkspan::Script
