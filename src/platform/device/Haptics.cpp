/*
 * Turns a pulse request into a vibration on Android and a log line elsewhere. Play first asks
 * Enabled, which combines the master switch with an optional source, then counts the pulse and
 * carries it out. The switch, source and count are shared by the whole program.
 */
#include "platform/device/Haptics.h"

#include <string>

#include "platform/core/Log.h"

#if defined(__ANDROID__)
#include <SDL.h>
#endif

namespace Platform {

namespace {
bool enabled = true;
std::function<bool()> enabledSource;
int played = 0;

#if defined(__ANDROID__)
// SDL shows the phone's vibrator as haptic device 0 (the manifest holds the VIBRATE permission).
void Vibrate(Haptics::Kind kind) {
    // The device is opened once, at the first pulse, and the result is kept. A failure is kept as
    // well: later pulses return at the null check without trying again.
    static SDL_Haptic* haptic = [] {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1)
            return static_cast<SDL_Haptic*>(nullptr);
        SDL_Haptic* h = SDL_HapticOpen(0);
        // A device that cannot rumble is closed at once, since the code below uses only the rumble
        // calls.
        if (h && SDL_HapticRumbleInit(h) != 0) {
            SDL_HapticClose(h);
            h = nullptr;
        }
        if (!h) Log::Warn(std::string("haptics: no vibrator (") + SDL_GetError() + ")");
        return h;
    }();
    if (!haptic) return;
    // The strength for Success, Warning and Medium, which reach the default case. SDL takes it on
    // a scale from 0 to 1.
    float strength = 0.6f;
    Uint32 ms = 40;
    switch (kind) {
        case Haptics::Kind::Light:
        case Haptics::Kind::Selection:
            strength = 0.3f;
            ms = 15;
            break;
        case Haptics::Kind::Heavy:
        case Haptics::Kind::Failure:
            strength = 1.0f;
            ms = 60;
            break;
        default:
            break;
    }
    SDL_HapticRumblePlay(haptic, strength, ms);
}
#endif
}  // namespace

const char* Haptics::KindName(Kind kind) {
    switch (kind) {
        case Kind::Success:
            return "success";
        case Kind::Warning:
            return "warning";
        case Kind::Failure:
            return "failure";
        case Kind::Light:
            return "light";
        case Kind::Medium:
            return "medium";
        case Kind::Heavy:
            return "heavy";
        case Kind::Selection:
            return "selection";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "unknown";
}

void Haptics::Play(Kind kind) {
    if (!Enabled()) return;
    // Counts accepted requests, so on Android a pulse counts even when no vibrator could be
    // opened.
    ++played;
#if defined(__ANDROID__)
    Vibrate(kind);
#else
    // No vibrator on the desktop: the pulse is a log line.
    Log::Info(std::string("haptic pulse: ") + KindName(kind));
#endif
}

void Haptics::SetEnabled(bool value) {
    enabled = value;
}

void Haptics::SetEnabledSource(std::function<bool()> source) {
    enabledSource = std::move(source);
}

bool Haptics::Enabled() {
    // The source is not called while the master switch is off.
    return enabled && (!enabledSource || enabledSource());
}

int Haptics::PlayedCount() {
    return played;
}

}  // namespace Platform
