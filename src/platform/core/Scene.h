/*
 * Keeps the plain record of one scene; its root list is readable by anyone but changed through
 * private calls open to GameObject, Transform and Engine.
 */
#pragma once
// A loaded scene: a name, the file it came from and its root objects.

#include <string>
#include <vector>

namespace Platform {

class GameObject;

class Scene {
  public:
    Scene(std::string name, std::string path, int handle)
        : name_(std::move(name)), path_(std::move(path)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    void SetLoaded(bool v) { loaded_ = v; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

  private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);

    std::string name_;
    std::string path_;
    int handle_;
    // SceneManager sets this to false while a load builds the objects, so lookups by name and
    // index skip the scene until it is switched in.
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace Platform
