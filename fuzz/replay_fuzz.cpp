// Any bytes as a replay file: read by the replay parser, and a file it accepts is written and read back to
// the same events. Must never crash or hang; a bad file gives one error line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/InputReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Assets::Larkspan::Script::InputReplay;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    InputReplay replay;
    std::string error;
    if (!InputReplay::Parse(text, replay, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    InputReplay again;
    if (!InputReplay::Parse(replay.Write(), again, error)) std::abort();
    if (again.events.size() != replay.events.size() || again.endFrame != replay.endFrame) std::abort();
    for (size_t i = 0; i < replay.events.size(); ++i)
        if (again.events[i].frame != replay.events[i].frame ||
            again.events[i].type != replay.events[i].type ||
            !(again.events[i].position == replay.events[i].position))
            std::abort();
    return 0;
}
