#pragma once
// The small enumerations that play, the screens and the progress store share.

namespace Assets::Larkspan::Script {

// The level series; stored as its integer value under "CurrentMapType".
enum class EventType : int { normal = 0, halloween = 1 };

// The state of the current level, kept by the level flow controller and read by rope, objects and screens.
enum class GameState : int { play = 0, pause = 1, win = 2, lose = 3, over = 4, setup = 5 };

}  // namespace Assets::Larkspan::Script
