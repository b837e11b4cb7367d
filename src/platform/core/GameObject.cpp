/*
 * Runs activation, attachment and deferred destruction for scene objects. Attach gives a component
 * to its object and to the engine's frame list, then awakens it if the object is active; otherwise
 * Awake waits until SetActive or SetEnabled finds the object active. The flags awoken_ and
 * enabledCalled_ record which callbacks have run, which keeps OnEnable and OnDisable paired, and
 * they change before the callback because it may re-enter this code. Destroy only sets flags and
 * queues a sweep; the engine later runs the callbacks and frees the memory.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Platform {

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Only the flag is stored while there is no owner or the object is inactive; Attach or
    // PropagateActivation acts on it later.
    if (!owner_ || destroyPending_ || !owner_->activeInHierarchy()) return;
    // Possible on an active object when another component's callback gets here before the
    // activation loop does. Awake runs even if value is false, but OnEnable does not.
    if (!awoken_) {
        owner_->AwakeComponent(*this);
    } else if (value && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    MarkDead();
}

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    Engine& engine = Engine::Instance();
    if (!scene) scene = &engine.activeScene();
    auto object = std::unique_ptr<GameObject>(new GameObject(name, scene));
    GameObject* raw = object.get();
    // The engine owns the object; the scene keeps only a raw pointer, which has to leave its root
    // list before the object is freed.
    engine.Register(std::move(object));
    scene->AddRoot(raw);
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    // Under an inactive parent both results are false, so only the flag changes and the callbacks
    // wait for the parent.
    bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool becameActive) {
    if (destroyPending_) return;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyPending_) continue;
        if (becameActive) {
            if (!c.awoken_) {
                AwakeComponent(c);
            } else if (c.enabled_ && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                c.OnEnable();
            }
        } else {
            c.StopAllRoutines();  // deactivation stops the object's routines
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
        }
        // The call that flipped it has already made its own pass over components and children, so
        // going on would apply an outdated state.
        if (activeInHierarchy() != becameActive) return;  // a callback flipped the state again
    }
    // Copied, because a callback may add or detach children during the loop.
    auto children = transform_.children();
    for (Transform* child : children) {
        GameObject& o = child->gameObject();
        // A child switched off by its own flag is inactive before and after, and so is everything
        // below it.
        if (o.activeSelf_) o.PropagateActivation(becameActive);
    }
}

void GameObject::AwakeComponent(Component& c) {
    if (c.awoken_ || c.destroyPending_) return;
    c.awoken_ = true;
    c.Awake();
    // Awake may have disabled or destroyed the component or deactivated the object, so all of this
    // is checked again.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyPending_ && activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, const char* typeName) {
    Component* raw = component.get();
    raw->owner_ = this;
    // AddComponentByName has already set the name it was asked for. Components added by C++ type
    // get their registered name, or the raw typeid name if there is none.
    if (raw->typeName_.empty()) {
        const std::string* registered = ComponentRegistry::NameOf(typeid(*raw));
        raw->typeName_ = registered ? *registered : std::string(typeName);
    }
    // Stored and tracked before Awake runs, so Awake can already find this component through
    // GetComponent, and any it adds come later in the update order.
    components_.push_back(std::move(component));
    Engine::Instance().Track(raw);
    if (destroyPending_)
        raw->destroyPending_ = true;  // added to a dying object (say, in OnDestroy): dies with it
    else if (activeInHierarchy())
        AwakeComponent(*raw);
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(typeName);
    if (!c) return nullptr;
    c->typeName_ = typeName;
    Component* raw = c.get();
    Attach(std::move(c), typeName.c_str());
    return raw;
}

void GameObject::MarkDestroyed() {
    // Stops the recursion at a child destroyed earlier, whose own children were marked at that
    // time.
    if (destroyPending_) return;
    destroyPending_ = true;
    for (auto& c : components_) c->destroyPending_ = true;
    for (Transform* child : transform_.children()) child->gameObject().MarkDestroyed();
}

void GameObject::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->destroyPending_) return;
    object->MarkDestroyed();
    Engine::Instance().destroyQueued_ = true;
}

void GameObject::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyPending_) return;
    // The owner stays alive; the sweep removes just this component from its list.
    component->destroyPending_ = true;
    Engine::Instance().destroyQueued_ = true;
}

void GameObject::DestroyImmediate(GameObject* object) {
    Engine::Instance().DestroyNow(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyPending_) return;
    Transform* root = object->transform_.root();
    if (root != &object->transform_)
        Log::Warn("DontDestroyOnLoad works on root objects; keeping the root '" + root->gameObject().name() +
                  "'");
    GameObject& r = root->gameObject();
    Scene& keep = Engine::Instance().persistentScene();
    if (r.scene_ == &keep) return;
    if (r.scene_) r.scene_->RemoveRoot(&r);
    keep.AddRoot(&r);
    // Only the root is listed in a scene, but every object stores its own scene_, so the whole
    // subtree has to be updated.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = &keep;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

namespace {

// Depth first, parent before children. An inactive or dying object hides its whole subtree from
// the search.
GameObject* FindByName(Transform& t, const std::string& name) {
    GameObject& o = t.gameObject();
    if (!o.activeSelf() || o.destroyPending()) return nullptr;
    if (o.name() == name) return &o;
    for (Transform* c : t.children())
        if (GameObject* hit = FindByName(*c, name)) return hit;
    return nullptr;
}

}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    // For "a/b/c" the root must be named "a", and "b/c" is looked up below it. If that fails, the
    // search moves on to the next root, since several roots may share a name.
    size_t slash = nameOrPath.find('/');
    for (auto& scene : Engine::Instance().scenes()) {
        if (!scene->isLoaded()) continue;
        for (GameObject* root : scene->rootObjects()) {
            if (slash == std::string::npos) {
                if (GameObject* hit = FindByName(root->transform(), nameOrPath)) return hit;
            } else if (root->name() == nameOrPath.substr(0, slash) && root->activeSelf() &&
                       !root->destroyPending()) {
                if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1)))
                    return &t->gameObject();
            }
        }
    }
    return nullptr;
}

// Adding a root twice has no effect, so each object is listed once.
void Scene::AddRoot(GameObject* o) {
    if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void Scene::RemoveRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

}  // namespace Platform
