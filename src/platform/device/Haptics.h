#pragma once
// Haptic pulses of the device: the phone's vibrator on Android; on the desktop one log line per pulse.

#include <functional>

namespace Platform {

class Haptics {
  public:
    Haptics() = delete;

    // The pulse kinds a phone offers; the game plays Success at the end of a level.
    enum class Kind {
        Success = 0,
        Warning = 1,
        Failure = 2,
        Light = 3,
        Medium = 4,
        Heavy = 5,
        Selection = 6
    };

    // Plays one pulse while vibration is enabled (see Enabled); otherwise does nothing.
    static void Play(Kind kind);
    // A master switch for the whole program (on at start).
    static void SetEnabled(bool enabled);
    // Asked at every pulse, e.g. the player's vibration setting; empty asks nothing.
    static void SetEnabledSource(std::function<bool()> source);
    // The switch is on and the source, if set, answers true.
    static bool Enabled();
    // Pulses played since start (a test hook; switched-off calls do not count).
    static int PlayedCount();
    static const char* KindName(Kind kind);
};

}  // namespace Platform
