#pragma once
// Tells whether a loaded level scene can be played: a map controller with a reward that can react, the arm's
// two points and a complete rope rig. The reason names the scene file and the object at fault.

#include <string>

namespace Platform {
class Scene;
class GameObject;
}  // namespace Platform

namespace Assets::Larkspan::Script {

class MapController;

class LevelCheck {
  public:
    LevelCheck() = delete;

    // The scene's map controller to be played (the SceneController's pick when there is one) must pass
    // CheckMap. False with `problem` set: "<file>: level rejected: <object>: <reason>".
    static bool Check(Platform::Scene& scene, std::string& problem);
    static bool CheckMap(MapController& map, std::string& problem);
    // "Root/Child/Object" of an object's place in its scene.
    static std::string PathOf(const Platform::GameObject& object);
};

}  // namespace Assets::Larkspan::Script
