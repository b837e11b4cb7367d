#pragma once
// Writes scenes, objects and component fields as scene-file JSON (assets/scenes/FORMAT.md): saving and
// debugging.

#include <string>

namespace Platform {

class Scene;
class GameObject;
class Component;

class SceneWriter {
  public:
    // The whole scene as a scene file; loading it gives the same objects, components and fields.
    static std::string Write(const Scene& scene);
    // One object with its children, as an entry of "objects".
    static std::string WriteObject(const GameObject& object);
    // A component's fields as a JSON object ({"ropeSize": 3, ...}).
    static std::string WriteFields(Component& component);
};

}  // namespace Platform
