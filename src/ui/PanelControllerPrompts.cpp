// The panel controller's rules for when the rating and the cross-promotion prompts open.
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "promo/CC_PushMoreGames.h"
#include "ui/PanelController.h"
#include "ui/PanelPush.h"
#include "ui/PanelRate.h"
#include "ui/RemoteValues.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

namespace {
// One more turn; a stored count already at the top (a damaged store) stays there.
int Next(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}
}  // namespace

void PanelController::CheckRate() {
    if (VC::IsRate()) return;  // rated with five stars: never again
    const RemoteValues remote = RemoteValues::Current();
    if (VC::IsShowRateFirst()) {
        VC::SetCountMatchShowRate(Next(VC::CountMatchShowRate()));
        if (VC::CountMatchShowRate() < remote.Rate_indexShow) return;
    } else {
        Platform::Log::Debug("levelCurrent::" + std::to_string(VC::CurrentMapId()) +
                             "/levelShowRate::" + std::to_string(remote.Rate_levelStartShow));
        if (VC::CurrentMapId() < remote.Rate_levelStartShow) return;
        VC::SetIsShowRateFirst(true);
    }
    VC::SetCountMatchShowRate(0);
    if (PanelRate::instance) PanelRate::instance->Show(true);
}

void PanelController::CheckPush() {
    const RemoteValues remote = RemoteValues::Current();
    const int indexShow = ActionHelper::IsIOS ? remote.IOS_Push_indexShow : remote.Push_indexShow;
    const int levelStartShow =
        ActionHelper::IsIOS ? remote.IOS_Push_levelStartShow : remote.Push_levelStartShow;
    // The rating prompt takes this turn: the push that would be due now waits, uncounted.
    if (PanelRate::instance && PanelRate::instance->IsVisible() && indexShow == VC::CountMatchShowPush() + 1)
        return;
    const CC_PushMoreGames* service = CC_PushMoreGames::current;
    if (!service || service->CheckDownloadedGame()) return;
    if (VC::IsShowPushFirst()) {
        VC::SetCountMatchShowPush(Next(VC::CountMatchShowPush()));
        if (VC::CountMatchShowPush() < indexShow) return;
    } else {
        if (VC::CurrentMapId() < levelStartShow) return;
        VC::SetIsShowPushFirst(true);
    }
    VC::SetCountMatchShowPush(0);
    if (PanelPush::instance) PanelPush::instance->Show(true);
}

}  // namespace Assets::Larkspan::Script
