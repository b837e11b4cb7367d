#pragma once
// The delayed-action routine behind every timed step of the game, and the build's platform answers.

#include <functional>

#include "platform/core/Routine.h"
#include "platform/device/BuildTarget.h"

namespace Assets::Larkspan::Script {

class ActionHelper {
  public:
    ActionHelper() = delete;

    // Waits `delay` seconds, then calls `action` once. Game time by default (it stands still while
    // Time::timeScale is 0); real time with `unscaleTime`. A delay of 0 or less still waits one frame.
    // Nothing runs until a host starts it:  host->StartRoutine(ActionHelper::StartAction(f, 2, false));
    // stopping the host's routines, deactivating or destroying the host cancels the call.
    static Platform::Routine StartAction(std::function<void()> action, float delay, bool unscaleTime);

    // Fixed when the game is built. A development build defines LONGARM_EDITOR.
#if defined(LONGARM_EDITOR)
    static constexpr bool IsEditor = true;
#else
    static constexpr bool IsEditor = false;
#endif
    static constexpr bool IsAndroid = Platform::BuildTarget::kAndroid;
    static constexpr bool IsIOS = Platform::BuildTarget::kIos;
};

}  // namespace Assets::Larkspan::Script
