/*
 * Requests a rewarded video for a skin and explains on screen when none can play. The toast and
 * the request are independent: the request is forwarded even after a toast, and the caller learns
 * the outcome only through `done`.
 */
#include "ui/RewardedRequest.h"

#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "progress/VariableController.h"
#include "services/CC_Ads.h"
#include "services/CC_Interface.h"
#include "ui/Toast.h"

namespace Assets::Larkspan::Script {

void ToastWhenNoVideo(const CC_Interface& services) {
    Toast* toast = Toast::instance;
    if (!toast) return;
    const CC_Ads* ads = CC_Ads::Current;
    // The lasting reason is tested first, so "try again in a moment" appears only when videos are
    // available but not loaded.
    if (!services.RewardedVideosAvailable())
        toast->Show(
            Platform::Localization::GetTerm("videos are not available").value_or("Videos are not available"));
    else if (ads && !ads->IsReady())
        toast->Show(Platform::Localization::GetTerm("no video ready yet, try again in a moment")
                        .value_or("No video ready yet, try again in a moment"));
}

void RequestSkinVideo(const std::string& placement, std::function<void(bool)> done) {
    CC_Interface* services = CC_Interface::current;
    if (!services) {
        Platform::Log::Warn("no game-services facade; " + placement + " is not available");
        // Answered here, since no facade exists to call back.
        done(false);
        return;
    }
    ToastWhenNoVideo(*services);
    services->ShowRewardAds(placement, VariableController::MapIdForLog(), std::move(done));
}

}  // namespace Assets::Larkspan::Script
