#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace Platform {

// Frame order, in one place:
//   1. Time advances (game time scaled by Time::timeScale; frozen while the application is paused).
//   2. Start for every component that existed at the start of the frame and has not started.
//   3. Update for every started, enabled component on an active object, in creation order.
//   4. Routines whose wait is over resume, in start order (Routine.h).
//   5. Frame hooks by order (tweens, physics transform sync, ...).
//   6. LateUpdate, same set and order as Update.
//   7. Destroyed objects and components are swept: their routines stop, OnDisable, OnDestroy, then freed.
//   8. Scene loads and unloads take effect (SceneManager.h).
// Components added during a frame are awoken at once but start next frame.

Engine& Engine::Instance() {
    // Never destroyed: objects left at exit must not be torn down after the registries their
    // components unregister from (sprite lists, physics world) have gone. Tests call Reset().
    static Engine* engine = new Engine();
    return *engine;
}

Engine::Engine() = default;

Scene& Engine::CreateScene(const std::string& name, const std::string& path) {
    scenes_.push_back(std::make_unique<Scene>(name, path, nextSceneHandle_++));
    return *scenes_.back();
}

Scene& Engine::activeScene() {
    if (!active_) active_ = &CreateScene("Untitled");
    return *active_;
}

void Engine::SetActiveScene(Scene* scene) {
    active_ = scene;
}

Scene& Engine::persistentScene() {
    if (!persistent_) persistent_ = &CreateScene("DontDestroyOnLoad");
    return *persistent_;
}

void Engine::Register(std::unique_ptr<GameObject> object) {
    objects_.push_back(std::move(object));
}

void Engine::Track(Component* component) {
    components_.push_back(component);
}

int Engine::AddFrameHook(std::function<void()> hook, int order) {
    int id = nextHookId_++;
    Hook h{id, order, std::move(hook)};
    // A hook added by a running hook joins after the loop (inserting now would move the running one).
    if (runningHooks_) {
        addedHooks_.push_back(std::move(h));
        return id;
    }
    auto at = std::upper_bound(hooks_.begin(), hooks_.end(), order,
                               [](int o, const Hook& x) { return o < x.order; });
    hooks_.insert(at, std::move(h));
    return id;
}

void Engine::RemoveFrameHook(int id) {
    addedHooks_.erase(
        std::remove_if(addedHooks_.begin(), addedHooks_.end(), [id](const Hook& h) { return h.id == id; }),
        addedHooks_.end());
    if (runningHooks_) {
        for (Hook& h : hooks_)
            if (h.id == id) h.removed = true;
        return;
    }
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Engine::RunFrameHooks() {
    runningHooks_ = true;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (!hooks_[i].removed) hooks_[i].fn();
    runningHooks_ = false;
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }),
                 hooks_.end());
    std::vector<Hook> added;
    added.swap(addedHooks_);
    for (Hook& h : added) {
        auto at = std::upper_bound(hooks_.begin(), hooks_.end(), h.order,
                                   [](int o, const Hook& x) { return o < x.order; });
        hooks_.insert(at, std::move(h));
    }
}

void Engine::Frame(double realDeltaSeconds) {
    double step = Time::fixedStep > 0.0 ? Time::fixedStep : realDeltaSeconds;
    if (step < 0.0 || paused_) step = 0.0;
    Time::unscaledDeltaTime = static_cast<float>(step);
    float scale = Time::timeScale > 0.0f ? Time::timeScale : 0.0f;
    Time::deltaTime = static_cast<float>(step) * scale;
    Time::unscaledTime += step;
    Time::time += static_cast<double>(Time::deltaTime);

    inFrame_ = true;
    const size_t count = components_.size();
    StartNew(count);
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && !c->destroyPending_ && c->isActiveAndEnabled()) c->Update();
    }
    RoutineScheduler::Instance().Tick();
    RunFrameHooks();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && !c->destroyPending_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    SweepDestroyed();
    // A scene switched in starts before it is first drawn: its first frame on screen shows it as its Start
    // calls left it (a loading screen that closes at once never shows), not as the file describes it.
    if (SceneManager::EndOfFrame()) {
        StartNew(components_.size());
        SweepDestroyed();
    }
    inFrame_ = false;
    ++Time::frameCount;
}

void Engine::StartNew(size_t count) {
    bool first = true;
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->awoken_ && !c->destroyPending_ && c->isActiveAndEnabled()) {
            if (first && beforeStart_) beforeStart_();
            first = false;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::SweepDestroyed() {
    // Callbacks may destroy more; a bounded number of rounds keeps a misbehaving OnDestroy from looping
    // forever.
    for (int round = 0; round < 16 && destroyQueued_; ++round) {
        destroyQueued_ = false;
        // 1. Callbacks, while everything is still alive. They may destroy more (or parent new objects under
        //    dying ones): repeat until a pass calls nothing; each call happens once (its flag is cleared).
        for (int pass = 0; pass < 16; ++pass) {
            std::vector<Component*> dying;
            for (Component* c : components_)
                if (c && c->destroyPending_) dying.push_back(c);
            bool called = false;
            for (Component* c : dying) c->StopAllRoutines();
            for (Component* c : dying)
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                    called = true;
                }
            for (Component* c : dying)
                if (c->awoken_) {
                    c->awoken_ = false;
                    c->OnDestroy();
                    called = true;
                }
            if (!called) break;
        }
        // 2. Unlink the destroyed objects from live parents and scenes.
        for (auto& o : objects_) {
            if (!o->destroyPending_) continue;
            Transform* parent = o->transform_.parent();
            if (parent && !parent->gameObject().destroyPending_) parent->DetachChild(&o->transform_);
            if (!parent && o->scene_) o->scene_->RemoveRoot(o.get());
        }
        // 3. Free components destroyed on their own, then whole objects.
        for (Component*& c : components_)
            if (c && c->destroyPending_) c = nullptr;
        for (auto& o : objects_) {
            if (o->destroyPending_) continue;
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [](auto& c) { return c->destroyPending_; }),
                       list.end());
        }
        objects_.erase(
            std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyPending_; }),
            objects_.end());
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    }
}

void Engine::DestroyNow(GameObject* root) {
    if (!root || !root->IsAlive()) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->gameObject());
        for (Transform* c : t->children()) stack.push_back(c);
    }
    std::vector<Component*> dying;
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            dying.push_back(c.get());
        }
    }
    for (Component* c : dying) c->StopAllRoutines();
    for (Component* c : dying)
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    for (Component* c : dying)
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    if (Transform* parent = root->transform_.parent())
        parent->DetachChild(&root->transform_);
    else if (root->scene_)
        root->scene_->RemoveRoot(root);
    // Frame() walks components_ by index: null the entries now, compact them at the next sweep.
    std::unordered_set<const void*> gone(dying.begin(), dying.end());
    for (Component*& c : components_)
        if (c && gone.count(c)) c = nullptr;
    gone.clear();
    gone.insert(subtree.begin(), subtree.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [&](auto& o) { return gone.count(o.get()) != 0; }),
        objects_.end());
    destroyQueued_ = true;
}

void Engine::DestroyScene(Scene& scene) {
    auto roots = scene.rootObjects();
    for (GameObject* o : roots) DestroyNow(o);
    if (active_ == &scene) active_ = nullptr;
    if (persistent_ == &scene) persistent_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; }),
                  scenes_.end());
    if (!active_) {
        for (auto& s : scenes_)
            if (s.get() != persistent_ && s->isLoaded()) {
                active_ = s.get();
                break;
            }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyPending_) c->OnApplicationPause(paused);
    }
}

void Engine::Reset() {
    SceneManager::Reset();
    for (auto& o : objects_) GameObject::Destroy(o.get());
    SweepDestroyed();
    RoutineScheduler::Instance().Clear();
    objects_.clear();
    components_.clear();
    scenes_.clear();
    active_ = nullptr;
    persistent_ = nullptr;
    paused_ = false;
    Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
    Time::timeScale = 1.0f;
    Time::time = Time::unscaledTime = 0.0;
    Time::frameCount = 0;
    Time::fixedStep = 0.0;
}

}  // namespace Platform
