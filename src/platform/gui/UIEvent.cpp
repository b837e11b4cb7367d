/*
 * Keeps code listeners under rising ids and, on Invoke, looks up the authored calls by name
 * afresh, runs them, then runs the listeners.
 */
#include "platform/gui/UIEvent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gui/ActionRegistry.h"

namespace Platform {

int UIEvent::AddListener(std::function<void()> listener) {
    int id = nextId_++;
    // An empty function is dropped, since calling one would throw; its id is still used up and
    // later removes nothing.
    if (listener) listeners_.push_back({id, std::move(listener)});
    return id;
}

void UIEvent::RemoveListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.id == id; }),
        listeners_.end());
}

void UIEvent::RemoveAllListeners() {
    listeners_.clear();
}

void UIEvent::Invoke() {
    // Copies: a call may change the lists (a button that rewires itself, a panel that closes).
    std::vector<PersistentCall> authored = calls;
    for (const PersistentCall& call : authored) {
        GameObject* target = call.target.Get();
        const ActionRegistry::Action* action = ActionRegistry::Find(call.component, call.method);
        Component* component = nullptr;
        // The first live component with that type name takes the call; one waiting to be destroyed
        // is passed over.
        if (target)
            for (auto& c : target->components())
                if (!c->destroyPending() && c->TypeName() == call.component) {
                    component = c.get();
                    break;
                }
        if (!action || !component) {
            Log::Warn("UI event: no " + call.component + "." + call.method + " on " +
                      (target ? "'" + target->name() + "'" : std::string("a missing object")) + "; skipped");
            continue;
        }
        (*action)(*component);
    }
    // Copied only now, so a listener added by an authored call runs this time, while one removed
    // by an earlier listener still runs.
    std::vector<Listener> listeners = listeners_;
    for (auto& l : listeners) l.fn();
}

}  // namespace Platform
