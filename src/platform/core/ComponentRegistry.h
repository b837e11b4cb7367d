#pragma once
// Component types by name, as scene files write them: one registration line per component type.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Platform {

class Component;

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& name, std::type_index type, Factory factory);
    // A new component of the named type, or nullptr when no such type is registered.
    static std::unique_ptr<Component> Create(const std::string& name);
    // The registered name of a C++ type, or nullptr.
    static const std::string* NameOf(std::type_index type);
    static bool Has(const std::string& name);
    // A new component of a C++ type seen before (registered, or once added with AddComponent<T>); nullptr
    // else.
    static std::unique_ptr<Component> CreateByType(std::type_index type);
    // Remembers how to make a C++ type (GameObject::AddComponent calls it once per type). Returns true.
    static bool RememberType(std::type_index type, Factory factory);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentRegistry::Register(name, typeid(T), [] { return std::make_unique<T>(); });
    }
};

}  // namespace Platform

// Registers a component type under its class name; write it once in the type's .cpp, in its namespace.
#define LONGARM_COMPONENT(Type) \
    static const ::Platform::ComponentRegistration<Type> longarmRegistration_##Type{#Type};
