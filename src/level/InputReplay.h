#pragma once
// A recorded game input: the level it was played on, the game version and fixed step it ran with, and every
// pointer event with the frame it arrived in, counted from the level's first playable frame. Read from and
// written to a small text file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace Assets::Larkspan::Script {

struct ReplayEvent {
    enum class Type { down, drag, up };
    long long frame = 0;  // 0 = the level's first playable frame; never decreasing along the file
    Type type = Type::down;
    Platform::Vector2 position{};  // the pointer's logical units, origin top-left, y down
};

class InputReplay {
  public:
    static constexpr const char* kMagic = "longarm-replay 1";
    static constexpr size_t kMaxEvents = 1000000;  // about four hours of dragging at 60 frames a second
    // The highest frame number a file may name: an hour at 60 frames a second. A replay runs no further than
    // its last event and then kSettleFrames more (an idle arm may still be caught; the round settles).
    static constexpr long long kMaxFrame = 60LL * 60 * 60;
    static constexpr long long kSettleFrames = 60LL * 60;

    std::string version;        // the game version that recorded it
    int level = 0;              // the map number played (SceneMap N), or 0 with `scene`
    std::string scene;          // the scene file played instead of a numbered level
    double step = 1.0 / 60.0;   // seconds per frame, 0.001 to 0.1
    float areaWidth = 1080.0f;  // the pointer's logical area when it was recorded
    float areaHeight = 1920.0f;
    std::vector<ReplayEvent> events;
    long long endFrame = 0;  // the last frame recorded (at least the last event's frame)
    std::string result;      // "win", "lose", "none", or empty when not known

    // Parses a replay file. False with a one-line reason ("line 4: ...") for anything that is not a
    // well-formed replay; `out` is then unchanged.
    static bool Parse(std::string_view text, InputReplay& out, std::string& error);
    std::string Write() const;
    // The last frame a replay of this file plays: its end frame, but no more than kSettleFrames after its
    // last event (after frame 0 when it has none).
    long long PlayUntil() const;
    // "level 3" or "scene <file>".
    std::string LevelName() const;

    static const char* TypeName(ReplayEvent::Type type);
};

}  // namespace Assets::Larkspan::Script
