#pragma once
// A scene object: a name, a transform, an active flag and its components.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Platform {

class Scene;

class GameObject : public Object {
  public:
    // Creates an object in the engine's active scene (or in `scene`), active, at the origin.
    static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
    // Marks the object (with its children and components) for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    // Marks one component for destruction at the end of the frame.
    static void Destroy(Component* component);
    // Destroys the object and its children now (OnDisable/OnDestroy run at once). For loaders and tools:
    // never on an object whose component is running a callback.
    static void DestroyImmediate(GameObject* object);
    // Deep copy of an object and its children; components are cloned through their Fields().
    // References inside the copy that pointed into the original point into the copy.
    static GameObject* Instantiate(const GameObject& original,
                                   Transform* parent = nullptr);  // in data/Prefab.cpp
    // Moves a root object (and its children) into the engine's persistent scene, which no load unloads.
    static void DontDestroyOnLoad(GameObject* object);
    // First object in any loaded scene with this name (or '/'-separated path from a root); nullptr if none.
    static GameObject* Find(const std::string& nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Physics layer index 0..31 (names in the project settings); queries filter by it.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = (layer >= 0 && layer < 32) ? layer : 0; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs Awake/OnEnable or OnDisable on this object and its children as their state changes.
    void SetActive(bool value);
    bool destroyPending() const { return destroyPending_; }

    // Adds a component of a C++ type; it is awoken at once if the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        if constexpr (std::is_default_constructible_v<T>) {  // lets Instantiate copy it
            static const bool known = ComponentRegistry::RememberType(
                typeid(T), [] { return std::unique_ptr<Component>(new T()); });
            (void)known;
        }
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), typeid(T).name());
        return raw;
    }
    // Adds a component created from a registered type name; nullptr when the name is unknown.
    Component* AddComponentByName(const std::string& typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> component, const char* typeName);
    void AwakeComponent(Component& c);
    void PropagateActivation(bool becameActive);
    void MarkDestroyed();

    std::string name_;
    Transform transform_{*this};
    Scene* scene_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace Platform
