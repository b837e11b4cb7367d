#pragma once
// Haptic pulses of the device; the desktop build has no vibrator and writes one log line per pulse.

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

    // Plays one pulse; does nothing while vibration is switched off.
    static void Play(Kind kind);
    // Vibration on or off for the whole program (on at start).
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Pulses played since start (a test hook; switched-off calls do not count).
    static int PlayedCount();
    static const char* KindName(Kind kind);
};

}  // namespace Platform
