/*
 * Turns the children of the hint's object into a drawn path, and into the points and waits along
 * it. Config sorts the children into template and markers; the methods that need the list run it
 * themselves if Start has not come first. One line spans each pair of neighbouring markers, so 4
 * markers give 3 lines.
 */
#include "level/HintController.h"

#include <algorithm>
#include <cmath>

#include "level/HintWait.h"
#include "level/TutorialMap2.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "progress/VariableController.h"
#include "ui/PanelGameplay.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;

LONGARM_COMPONENT(HintController)

void HintController::Fields(Platform::FieldVisitor& f) {
    f("linePref", linePref);
    f("tutorial", tutorial);
}

void HintController::Start() {
    Config();
}

void HintController::Config() {
    listNextPoint.clear();
    Platform::Transform& self = transform();
    // Starts at 1 even when linePref is set to some other object, so child 0 is never a marker.
    for (int i = 1; i < self.childCount(); ++i) listNextPoint.emplace_back(self.GetChild(i));
    if (!linePref && self.childCount() > 0) linePref = &self.GetChild(0)->gameObject();
    if (Platform::GameObject* pref = linePref.Get()) pref->SetActive(false);
    listBuilt = true;
}

// acos gives 0 to 180 degrees, so the sign of d.y picks the side: (0, -2) has cosine 0, hence 90,
// returned as -90. The clamp keeps a rounded cosine inside acos's domain.
float HintController::LineAngle(Vector2 d) {
    const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
    if (length < 1e-15) return 0.0f;
    const double cosine = std::clamp(static_cast<double>(d.x) / length, -1.0, 1.0);
    const float angle = static_cast<float>(std::acos(cosine)) * 57.29578f;
    return d.y < 0.0f ? -angle : angle;
}

std::vector<Vector2> HintController::PathPoints() {
    if (!listBuilt) Config();
    std::vector<Vector2> points;
    for (const auto& marker : listNextPoint)
        if (const Platform::Transform* t = marker.Get()) points.push_back(t->position().XY());
    return points;
}

std::vector<float> HintController::PathWaits() {
    if (!listBuilt) Config();
    std::vector<float> waits;
    // Skips the same dead markers as PathPoints, so index k means the same marker in both lists.
    for (const auto& marker : listNextPoint)
        if (const Platform::Transform* t = marker.Get()) {
            const HintWait* wait = t->gameObject().GetComponent<HintWait>();
            waits.push_back(wait ? std::max(0.0f, wait->seconds) : 0.0f);
        }
    return waits;
}

void HintController::CreateHint() {
    if (alreadyHint) return;
    if (TutorialMap2* tutorial = TutorialMap2::Instance()) tutorial->TurnOffHand();
    // The tutorial pointer of the hint button goes with the first hint (PanelGameplay hides it on Show).
    VariableController::SetShowHintFirstTime(true);
    if (PanelGameplay::instance) PanelGameplay::instance->ConfigButtonHintVideoIcon();
    // Set before the template is looked up, so a hint without one warns once and still counts as
    // given.
    alreadyHint = true;
    // Must come before the copies below: they become children of this object, and Config would
    // take them for markers.
    if (!listBuilt) Config();
    Platform::GameObject* pref = linePref.Get();
    if (!pref) {
        Platform::Log::Warn("HintController: \"" + gameObject().name() + "\" has no line template");
        return;
    }
    for (size_t k = 0; k + 1 < listNextPoint.size(); ++k) {
        const Platform::Transform* a = listNextPoint[k].Get();
        const Platform::Transform* b = listNextPoint[k + 1].Get();
        if (!a || !b) continue;
        const Vector2 p = a->position().XY();
        const Vector2 d = b->position().XY() - p;
        Platform::GameObject* copy = Platform::GameObject::Instantiate(*pref, &transform());
        copy->transform().SetPosition({p.x, p.y, pref->transform().position().z});
        copy->transform().SetRotation(0.0f);
        copy->SetActive(true);
        copy->transform().SetRotation(LineAngle(d));
        if (Platform::SpriteRenderer* sprite = copy->GetComponent<Platform::SpriteRenderer>()) {
            sprite->size.x = d.Magnitude();
            line = sprite;
        }
    }
}

}  // namespace Assets::Larkspan::Script
