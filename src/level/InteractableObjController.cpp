/*
 * Gives a level object its remark and carries out its reaction. The remark is settled in order of
 * precedence: the typed text, then the preset in Awake, then a default by layer in Start.
 * ActiveObj plays the sound and switches the listed objects.
 */
#include "level/InteractableObjController.h"

#include "audio/SoundMusicController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(InteractableObjController)

namespace {
bool OnLayer(const Platform::GameObject& o, const char* name) {
    int layer = Platform::LayerMask::NameToLayer(name);
    // A negative layer number matches no object.
    return layer >= 0 && o.layer() == layer;
}
}  // namespace

void InteractableObjController::Fields(Platform::FieldVisitor& f) {
    f("objActive", objActive);
    f("objDeactive", objDeactive);
    f("soundInteract", soundInteract);
    f("txtResult", txtResult);
    f("textResult", textResult);
}

void InteractableObjController::Awake() {
    // The preset stands for the text a designer picked; a typed text wins over it.
    if (txtResult.empty()) txtResult = ApplyTextResult(textResult, txtResult);
}

void InteractableObjController::Start() {
    if (!txtResult.empty()) return;
    if (OnLayer(gameObject(), "Enemy"))
        txtResult = "Try harder next time T_T";
    else if (OnLayer(gameObject(), "Reward"))
        txtResult = "Good job, troublemaker!";
}

void InteractableObjController::ActiveObj() {
    Platform::Log::Debug("active obj:::" + gameObject().name());
    // Clears the field itself, so the sound stays dropped for later calls too.
    if (OnLayer(gameObject(), "Enemy") || OnLayer(gameObject(), "Reward")) soundInteract.clear();
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySound(soundInteract, false, 1.0f);
    for (auto& o : objActive)
        if (Platform::GameObject* g = o.Get()) g->SetActive(true);
    // Runs after the on list, so an object named in both lists ends up switched off.
    for (auto& o : objDeactive)
        if (Platform::GameObject* g = o.Get()) g->SetActive(false);
}

}  // namespace Assets::Larkspan::Script
