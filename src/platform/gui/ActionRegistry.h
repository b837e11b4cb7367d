#pragma once
// Component methods by name, so scene files can wire buttons and other events to them.

#include <functional>
#include <string>

namespace Platform {

class Component;

class ActionRegistry {
  public:
    using Action = std::function<void(Component&)>;
    // `typeName` is the component's registered type name; the action receives a component of that type.
    static void Register(const std::string& typeName, const std::string& method, Action action);
    // The action, or nullptr when none is registered under the names.
    static const Action* Find(const std::string& typeName, const std::string& method);
};

template <class T>
struct ActionRegistration {
    ActionRegistration(const char* typeName, const char* method, void (T::*fn)()) {
        ActionRegistry::Register(typeName, method, [fn](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
        });
    }
};

}  // namespace Platform

// Makes `Type::Method()` callable from scene data; write it in the type's .cpp, in its namespace.
#define LONGARM_ACTION(Type, Method)                                                                  \
    static const ::Platform::ActionRegistration<Type> longarmAction_##Type##_##Method{#Type, #Method, \
                                                                                      &Type::Method};
