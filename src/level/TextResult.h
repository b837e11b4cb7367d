#pragma once
// Remark presets of level objects: each value fills an object's result line while the level is built.

#include <string>

namespace Assets::Larkspan::Script {

// Stored as a 32-bit integer in level data.
enum class TextResult : int {
    none = 0,
    goodJob = 1,
    sexyLady = 2,
    run = 3,
    itHurt = 4,
    letRevenge = 5,
    butHurt = 6,
    disgusting = 7,
    ECCHHH = 8,
    myGod = 9,
    tryHarder = 10,
    squidGame = 11,
    revenge = 12,
};

// The remark a preset puts into a result line: `current` unchanged for `none`, the preset's text for the
// named values, and an empty text for any other number.
std::string ApplyTextResult(TextResult preset, const std::string& current);

}  // namespace Assets::Larkspan::Script
