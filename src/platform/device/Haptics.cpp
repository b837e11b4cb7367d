#include "platform/device/Haptics.h"

#include <string>

#include "platform/core/Log.h"

namespace Platform {

namespace {
bool enabled = true;
int played = 0;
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
    return "unknown";
}

void Haptics::Play(Kind kind) {
    if (!enabled) return;
    ++played;
    // No vibrator on the desktop: the pulse is a log line.
    Log::Info(std::string("haptic pulse: ") + KindName(kind));
}

void Haptics::SetEnabled(bool value) {
    enabled = value;
}

bool Haptics::Enabled() {
    return enabled;
}

int Haptics::PlayedCount() {
    return played;
}

}  // namespace Platform
