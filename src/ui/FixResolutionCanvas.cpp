/*
 * Matches the screen's aspect to a list of templates and passes the winner's match value to the
 * canvas scaler. Init finds the scaler, measures the screen, sorts the templates and makes the
 * first choice; after that Update repeats the choice only when the pixel size changes.
 */
#include "ui/FixResolutionCanvas.h"

#include <utility>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(FixResolutionCanvas)

using Platform::Camera;
using Platform::Vector2;

void FixResolutionCanvas::Awake() {
    Init();
    // Every fitter runs Init, but only the first to wake is published.
    if (!instance) instance = this;
}

void FixResolutionCanvas::Update() {
    Update_ScreenSize();
}

void FixResolutionCanvas::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FixResolutionCanvas::Init() {
    canvasScaler = gameObject().GetComponent<Platform::CanvasScaler>();
    // The size and the sorted list must both be ready before SetWindowAspectRatio, because
    // GetFactorIndex reads them.
    currentScreenSize = GetScreenSize();
    SortFactor();
    SetWindowAspectRatio();
}

Vector2 FixResolutionCanvas::GetScreenSize() const {
    if (Camera* cam = Camera::main())
        return {static_cast<float>(cam->pixelWidth), static_cast<float>(cam->pixelHeight)};
    return {static_cast<float>(Platform::Screen::width), static_cast<float>(Platform::Screen::height)};
}

void FixResolutionCanvas::Update_ScreenSize() {
    // Without templates the choice made in Init stands, whatever the size does later.
    if (screenTemplates.empty()) return;
    Vector2 size = GetScreenSize();
    if (size.x != currentScreenSize.x || size.y != currentScreenSize.y) {
        currentScreenSize = size;
        SetWindowAspectRatio();
    }
}

void FixResolutionCanvas::SortFactor() {
    // A stable bubble sort: templates of equal aspect keep their authored order.
    const size_t count = screenTemplates.size();
    // Ascending order is what lets GetFactorIndex stop at the first template wider than the
    // screen. Swapping only on a strict greater-than keeps equals in place.
    for (size_t pass = 0; pass + 1 < count; ++pass)
        for (size_t j = 0; j + 1 < count; ++j)
            if (screenTemplates[j].ScreenAspect() > screenTemplates[j + 1].ScreenAspect())
                std::swap(screenTemplates[j], screenTemplates[j + 1]);
}

int FixResolutionCanvas::GetFactorIndex() const {
    if (screenTemplates.empty()) return -1;
    const float a = currentScreenSize.x / currentScreenSize.y;
    const int count = static_cast<int>(screenTemplates.size());
    for (int i = 0; i < count; ++i) {
        const float t = screenTemplates[i].ScreenAspect();
        if (a == t) return i;
        if (a < t) {
            // Narrower than every template: the narrowest is taken.
            if (i == 0) return 0;
            const float p = screenTemplates[i - 1].ScreenAspect();
            // With neighbours at 0.5625 and 0.75, a screen of 0.625 is 0.0625 from the first and
            // 0.125 from the second, so i - 1 wins. The strict comparison gives a tie to i.
            return (a - p) < (t - a) ? i - 1 : i;
        }
    }
    return -1;
}

void FixResolutionCanvas::SetWindowAspectRatio() {
    int i = GetFactorIndex();
    if (i == -1)
        SetResolutionFactor_Default();
    else
        SetResolutionFactor(screenTemplates[static_cast<size_t>(i)]);
}

void FixResolutionCanvas::SetResolutionFactor(const ScreenTemplate& screenTemplate) {
    if (canvasScaler) canvasScaler->matchWidthOrHeight = screenTemplate.canvasScalerMatch;
    std::string name = screenTemplate.Name();
    if (isDebug) Platform::Log::Info("ResolutionFactor selected: " + name);
    resoSelected = std::move(name);
}

void FixResolutionCanvas::SetResolutionFactor_Default() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // Reuses the scaler's present match, so SetResolutionFactor writes back the same value and
    // only the name changes.
    float match = canvasScaler ? canvasScaler->matchWidthOrHeight : 0.0f;
    SetResolutionFactor(
        ScreenTemplate(static_cast<float>(cam->pixelWidth), static_cast<float>(cam->pixelHeight), match));
}

}  // namespace Assets::Larkspan::Script
