#pragma once
// Owns every scene object and runs the frame: lifecycle calls, deferred destroy, time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace Platform {

class GameObject;
class Component;

class Engine {
  public:
    static Engine& Instance();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame: advances Time by realDeltaSeconds (or Time::fixedStep when set), starts new components,
    // runs Update, routines, the per-frame hooks, LateUpdate, then sweeps destroyed objects. A scene switched
    // in at the end of the frame has its components started there, before the frame is drawn.
    void Frame(double realDeltaSeconds);

    // Destroys every object and scene at once (tests and shutdown); Time is reset too.
    void Reset();

    // The scene new objects go to; created on first use as "Untitled".
    Scene& activeScene();
    void SetActiveScene(Scene* scene);
    // The scene of objects kept across loads.
    Scene& persistentScene();
    bool IsPersistent(const Scene& scene) const { return &scene == persistent_; }
    Scene& CreateScene(const std::string& name, const std::string& path = "");
    // Destroys the scene's objects now (their OnDisable/OnDestroy run) and forgets the scene.
    // Never call it from a component of that scene (SceneManager unloads at the end of the frame).
    void DestroyScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    // Called every frame after Update and before LateUpdate (routines, tweens, physics sync).
    // Hooks run in the order added; the returned id removes one. A hook may add or remove hooks:
    // one added then first runs next frame, one removed does not run again.
    int AddFrameHook(std::function<void()> hook, int order = 0);
    void RemoveFrameHook(int id);

    // Runs before a pass of Start calls that starts anything (the user interface lays itself out there, so
    // that Start reads laid-out positions). One hook; it outlives Reset.
    void SetBeforeStartHook(std::function<void()> hook) { beforeStart_ = std::move(hook); }

    // Broadcasts application pause/resume to every live component; repeated states are ignored.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    size_t objectCount() const { return objects_.size(); }
    // True while Frame() runs (between its start and the end of the destroy sweep).
    bool inFrame() const { return inFrame_; }

  private:
    friend class GameObject;
    friend class Component;
    Engine();

    void Register(std::unique_ptr<GameObject> object);
    // Destroys an object and its children at once (see GameObject::DestroyImmediate).
    void DestroyNow(GameObject* root);
    void Track(Component* component);
    void SweepDestroyed();
    void RunFrameHooks();
    // Start for the components among the first `count` that are awake, active and not started yet.
    void StartNew(size_t count);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::function<void()> beforeStart_;
    std::vector<Component*> components_;  // creation order; swept after LateUpdate
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<Hook> hooks_;
    std::vector<Hook> addedHooks_;  // added while hooks run
    bool runningHooks_ = false;
    int nextHookId_ = 1;
    int nextSceneHandle_ = 1;
    bool paused_ = false;
    bool destroyQueued_ = false;
    bool inFrame_ = false;
};

}  // namespace Platform
