#pragma once
// Base of a service component that exists once and survives scene loads.

#include <string>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ZephSDK::Singleton {

template <class T>
class Vantor_PersistentSingleton : public Platform::Component {
  public:
    // The one component: the registered one, else the first live T in the loaded scenes, else a new object
    // carrying a new T.
    static T& Instance() {
        if (T* t = _instance.Get()) return *t;
        for (const auto& scene : Platform::Engine::Instance().scenes())
            for (Platform::GameObject* root : scene->rootObjects())
                if (T* t = root->GetComponentInChildren<T>(); t && !t->destroyPending()) {
                    _instance.Reset(t);
                    return *t;
                }
        Platform::GameObject* object = Platform::GameObject::Create(std::string("[") + T::kTypeName + "]");
        T* t = object->AddComponent<T>();
        if (!_instance.Get()) _instance.Reset(t);
        return *_instance.Get();
    }

    void Awake() override { OnAwakeSingleton(); }

  protected:
    static inline Platform::Ref<T> _instance;

    // The first one becomes the instance and survives scene loads; a later one removes its object.
    virtual void OnAwakeSingleton() {
        T* self = static_cast<T*>(this);
        if (!_instance.Get()) {
            _instance.Reset(self);
            Platform::GameObject::DontDestroyOnLoad(&gameObject());
        } else if (_instance.Get() != self) {
            Platform::GameObject::Destroy(&gameObject());
        }
    }
};

}  // namespace ZephSDK::Singleton
