/*
 * Walks a loaded scene from its map controller to the rope rig and the hand, and refuses the level
 * at the first part that is absent. Check chooses the map controller that play would use and hands
 * it to CheckMap, which tests each reference before following it. Refusals go through Reject,
 * which fills the caller's problem text; when a level passes, that text is left untouched.
 */
#include "level/LevelCheck.h"

#include "level/InteractableObjController.h"
#include "level/MapController.h"
#include "level/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "progress/VariableController.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"

namespace Assets::Larkspan::Script {

namespace {

std::string FileOf(const Platform::Scene* scene) {
    if (!scene) return "(no scene)";
    return scene->path().empty() ? scene->name() : scene->path();
}

// Returns false in every case, so a check can write the reason and leave with one return
// statement.
bool Reject(const Platform::Scene* scene, const std::string& object, const std::string& reason,
            std::string& problem) {
    problem = FileOf(scene) + ": level rejected: " + object + ": " + reason;
    return false;
}

// Tries the roots in the scene's order and stops at the first match; a second T further on goes
// unnoticed.
template <class T>
T* FindInScene(Platform::Scene& scene) {
    for (Platform::GameObject* root : scene.rootObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

}  // namespace

// Climbs from the object to its root and puts each parent in front. Every name gets its own
// quotes, as in "Root"/"Child"/"Object", so a slash or space inside a name stays readable.
std::string LevelCheck::PathOf(const Platform::GameObject& object) {
    std::string path = "\"" + object.name() + "\"";
    for (const Platform::Transform* t = object.transform().parent(); t; t = t->parent())
        path = "\"" + t->gameObject().name() + "\"/" + path;
    return path;
}

bool LevelCheck::Check(Platform::Scene& scene, std::string& problem) {
    MapController* map = nullptr;
    if (SceneController* sc = FindInScene<SceneController>(scene)) {
        // Must stay the same formula as in SceneController::Start, or the check would pass a
        // different level than the one switched on. Map id 37 gives 7, which needs a list of at
        // least eight entries.
        const int pick = VariableController::CurrentMapId() % 10;
        // The remainder of a negative id is negative, hence the test before the cast; the size
        // test has to come before the indexing.
        if (pick < 0 || static_cast<size_t>(pick) >= sc->mapController.size() ||
            !sc->mapController[static_cast<size_t>(pick)])
            return Reject(&scene, PathOf(sc->gameObject()),
                          "SceneController has no map controller for level digit " + std::to_string(pick),
                          problem);
        map = sc->mapController[static_cast<size_t>(pick)].Get();
    } else {
        map = FindInScene<MapController>(scene);
    }
    if (!map) return Reject(&scene, "(scene)", "no object carries a MapController", problem);
    return CheckMap(*map, problem);
}

bool LevelCheck::CheckMap(MapController& map, std::string& problem) {
    const Platform::Scene* scene = map.gameObject().scene();
    const std::string who = PathOf(map.gameObject());
    if (!map.objReward) return Reject(scene, who, "MapController has no reward (objReward)", problem);
    if (!map.objReward->GetComponent<InteractableObjController>())
        return Reject(scene, PathOf(*map.objReward), "the reward carries no InteractableObjController",
                      problem);
    if (!map.objStartPoint)
        return Reject(scene, who, "MapController has no start point (objStartPoint)", problem);
    if (!map.objEndPoint) return Reject(scene, who, "MapController has no end point (objEndPoint)", problem);
    DrawRope::RopeControl* rc = map.ropeControl.Get();
    if (!rc) return Reject(scene, who, "MapController has no rope rig (ropeControl)", problem);
    const std::string rig = PathOf(rc->gameObject());
    if (!rc->rope) return Reject(scene, rig, "RopeControl has no Rope (rope)", problem);
    if (!rc->mouseInput) return Reject(scene, rig, "RopeControl has no MouseInput (mouseInput)", problem);
    DrawRope::Rope& rope = *rc->rope;
    const std::string chain = PathOf(rope.gameObject());
    // Rope and hand hold references of their own beside the rig's. They are tested for presence
    // only, not for pointing back to this same rig.
    if (!rope.ropeControl) return Reject(scene, chain, "Rope has no RopeControl (ropeControl)", problem);
    if (!rope.mouseInput) return Reject(scene, chain, "Rope has no MouseInput (mouseInput)", problem);
    if (!rope.ropeItemCreater)
        return Reject(scene, chain, "Rope has no segment factory (ropeItemCreater)", problem);
    if (!rope.renderNut) return Reject(scene, chain, "Rope has no hand sprite (renderNut)", problem);
    DrawRope::MouseInput& hand = *rc->mouseInput;
    if (!hand.rope || !hand.ropeControl)
        return Reject(scene, PathOf(hand.gameObject()), "MouseInput lacks its rope or ropeControl", problem);
    return true;
}

}  // namespace Assets::Larkspan::Script
