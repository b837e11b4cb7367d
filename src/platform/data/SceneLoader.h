#pragma once
// Builds scene objects from a scene file (assets/scenes/FORMAT.md): parse and check, create in chunks,
// resolve references, then activate. SceneManager drives it; tools and tests may use it directly.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Scene;
class GameObject;

// The one error of a failed load: the file, the JSON location in it and the reason.
struct SceneLoadError {
    std::string file;      // the scene file, or the template file the fault is in
    std::string location;  // a JSON pointer ("/objects/3/components/1/fields/ropeSize") or "line L, column C"
    std::string reason;
    std::string usedBy;  // for a fault in a template file: where the scene file uses it
    // "file: location: reason", the line that goes to the log.
    std::string ToString() const;
};

class SceneLoader {
  public:
    SceneLoader();
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Parses and checks the document (structure, component types, layers, templates); creates nothing.
    bool Parse(std::string_view text, const std::string& file);
    // Objects the scene will have (template instances expanded) and how many exist so far.
    size_t objectCount() const;
    size_t createdCount() const;
    bool creationDone() const { return createdCount() == objectCount(); }
    // Creates up to `budget` more objects in `scene`, inactive, with their components and field values.
    bool Create(Scene& scene, size_t budget = static_cast<size_t>(-1));
    // Resolves every reference by path; call when creation is done.
    bool Resolve();
    // Activates the root objects in file order: Awake/OnEnable of active objects run now.
    void Activate();
    // Destroys every object created so far (after an error; nothing of the load remains).
    void Abandon();

    const SceneLoadError& error() const;
    bool failed() const;
    // "name" written in the file, or empty.
    const std::string& declaredName() const;
    // The scene's root objects in file order, once created.
    std::vector<GameObject*> roots() const;

    // Limits that keep a hostile file from exhausting memory: objects per scene after expansion.
    static constexpr size_t kMaxObjects = 100000;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
