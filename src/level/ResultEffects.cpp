/*
 * Keeps one list of references to spawned effects, shared by all callers, so they can be counted
 * or removed together. References to effects that have ended on their own are pruned on each spawn
 * and count, which keeps the list from growing.
 */
#include "level/ResultEffects.h"

#include <algorithm>
#include <vector>

#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

namespace {

std::vector<Platform::Ref<Platform::GameObject>>& Spawned() {
    static std::vector<Platform::Ref<Platform::GameObject>> list;
    return list;
}

void DropGone() {
    auto& list = Spawned();
    // An empty reference tests false, so remove_if gathers the live ones in front and erase cuts
    // off the rest.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
}

}  // namespace

Platform::GameObject* ResultEffects::Spawn(const Platform::GameObject& effect, Platform::Transform* parent) {
    DropGone();
    Platform::GameObject* copy = Platform::GameObject::Instantiate(effect, parent);
    copy->SetActive(true);
    Spawned().emplace_back(copy);
    return copy;
}

void ResultEffects::Clear() {
    for (const auto& r : Spawned()) {
        if (Platform::GameObject* o = r.Get()) {
            o->SetActive(false);
            Platform::GameObject::Destroy(o);
        }
    }
    Spawned().clear();
}

int ResultEffects::Live() {
    DropGone();
    return static_cast<int>(Spawned().size());
}

}  // namespace Assets::Larkspan::Script
