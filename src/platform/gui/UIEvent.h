#pragma once
// A list of things to call when a user-interface event happens: authored calls from the scene, code
// listeners.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace Platform {

class GameObject;

// An authored call: a method registered with LONGARM_ACTION on a component of the target object.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // the component's registered type name
    std::string method;

    void Fields(FieldVisitor& f) {
        f("target", target);
        f("component", component);
        f("method", method);
    }
};

class UIEvent {
  public:
    std::vector<PersistentCall> calls;  // authored; run first, in order

    // Adds a code listener (run after the authored calls, in the order added); the id removes it.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    // Removes the code listeners; authored calls stay.
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Runs every call once. A call whose target, component or method is missing logs a warning and is
    // skipped.
    void Invoke();

    void Fields(FieldVisitor& f) { f("calls", calls); }

  private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace Platform
