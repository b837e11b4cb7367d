#include "progress/ActionHelper.h"

#include <utility>

namespace Assets::Larkspan::Script {

// The arguments live in the routine's frame until it ends or is cancelled.
Platform::Routine ActionHelper::StartAction(std::function<void()> action, float delay, bool unscaleTime) {
    if (!(delay > 0.0f)) delay = 0.0f;  // negative or NaN: the next frame
    if (unscaleTime)
        co_await Platform::WaitForSecondsRealtime{delay};
    else
        co_await Platform::WaitForSeconds{delay};
    if (action) action();
}

}  // namespace Assets::Larkspan::Script
