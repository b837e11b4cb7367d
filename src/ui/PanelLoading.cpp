#include "ui/PanelLoading.h"

#include <string>

#include "level/GameplayController.h"
#include "platform/console/Console.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "progress/VariableController.h"
#include "ui/PanelHome.h"
#include "ui/PanelNetwork.h"
#include "ui/RemoteValues.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

LONGARM_COMPONENT(PanelLoading)

void PanelLoading::Awake() {
    if (!instance) instance = this;
}

void PanelLoading::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool PanelLoading::LoadingSkipped() {
    return VC::TurnOffLoading() || Platform::Settings::GetBool("skipLoading", false);
}

void PanelLoading::Show(bool playSoundClick) {
    // The developer switch decides whether the debug console's pop-up floats over the game.
    Platform::Console::SetPopupEnabled(VC::DebugInGame());
    PanelBase::Show(playSoundClick);
    if (LoadingSkipped()) {
        ConfigListMap();
        Hide(false);
        return;
    }
    // The bar's fill runs 0 to 1 with the tween engine's default easing, so the percentage is not linear.
    fill_.Kill();
    progress_ = 0.0f;
    if (Platform::Image* bar = sprHandLoading.Get()) bar->fillAmount = 0.0f;
    Platform::Ref<PanelLoading> self(this);
    fill_ = Platform::Tween::To([self] { return self ? self->progress_ : 1.0f; },
                                [self](float v) {
                                    if (!self) return;
                                    self->progress_ = v;
                                    if (Platform::Image* bar = self->sprHandLoading.Get())
                                        bar->fillAmount = v;
                                },
                                1.0f, kFillSeconds, this)
                .OnUpdate([self] {
                    if (!self) return;
                    if (Platform::Text* t = self->txtPercent.Get())
                        t->text = std::to_string(static_cast<int>(self->progress_ * 100.0f)) + " %";
                })
                .OnComplete([self] {
                    if (!self) return;
                    if (PanelNetwork::instance)
                        PanelNetwork::instance->CheckNetwork();  // reachable: it calls ConfigListMap
                    else
                        self->ConfigListMap();
                });
}

void PanelLoading::ConfigListMap() {
    Hide(false);
    if (configured_) return;
    configured_ = true;
    // Stored when it differs from what EventID reads: at a first start the remote number is usually the
    // default, 0, and storing it would cost the frame a durable write for nothing.
    if (VC::EventID() != RemoteValues::Current().eventInGame)
        VC::SetEventID(RemoteValues::Current().eventInGame);
    Platform::Log::Debug("eventInGame::::" + std::to_string(RemoteValues::Current().eventInGame));
    Platform::Log::Debug("eventID::::" + std::to_string(VC::EventID()));
    // The home screen beneath was dressed when it opened, before the remote event number arrived: it
    // shows the theme (and the event button) of the stored number from the moment loading closes.
    if (PanelHome* home = PanelHome::instance; home && home->IsVisible())
        home->ConfigUIEvent(PanelHome::ThemeNow());
    if (GameplayController::instance) GameplayController::instance->ConfigListMap();
    // The home screen beneath takes input from this frame on (the start-up bench looks for this line).
    Platform::Log::Info("loading screen closed in frame " + std::to_string(Platform::Time::frameCount + 1));
}

}  // namespace Assets::Larkspan::Script
