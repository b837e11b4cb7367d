#pragma once
// Appends the debug console (pop-up button or window) to the frame's draw list, above every other pass.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/console/ConsoleLayout.h"
#include "platform/console/LogBuffer.h"

namespace Platform::Backend {

class DrawList;

// What one frame of the console shows.
struct ConsoleFrame {
    bool windowShown = false;
    unsigned levelMask = LogBuffer::kAllLevels;
    std::array<std::size_t, 4> counts{};          // held lines per level, for the toggles
    const std::vector<LogBuffer::Line>* lines{};  // the shown lines, oldest first
    std::uint64_t version = 0;                    // changes whenever `lines` does
    float scrollRows = 0.0f;  // rows back from the newest; limited here to the rows there are
    ConsoleLayout::Control pressed = ConsoleLayout::Control::None;  // drawn pressed
};

// Appends the frame with the layout (logical units of the list's screen); nothing without a renderer.
// The text is the game's Latin font at the output's pixel size; characters it cannot show draw as '?'.
void DrawConsole(DrawList& list, const ConsoleLayout& layout, ConsoleFrame& frame);

}  // namespace Platform::Backend
