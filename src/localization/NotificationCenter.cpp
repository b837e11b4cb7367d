/*
 * Delivers named messages between components that do not know each other. Two tables meet at a
 * post: the observer lists held by the hub, and a program-wide table of methods per name filled by
 * registration objects. A post looks up both by the message name and calls the matching method on
 * each observer before it returns. Observers are held through references that read as empty once
 * the object is destroyed, so dead ones are noticed during a post and pruned after it.
 */
#include "localization/NotificationCenter.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(NotificationCenter)

namespace {

Platform::Ref<NotificationCenter>& DefaultRef() {
    static Platform::Ref<NotificationCenter> center;
    return center;
}

// A function-local static is built on first use. Registrations run from static objects in other
// .cpp files, whose initialization order is not fixed, so a plain global might not exist yet.
std::map<std::string, std::vector<NotificationCenter::Method>>& Methods() {
    static std::map<std::string, std::vector<NotificationCenter::Method>> methods;
    return methods;
}

}  // namespace

NotificationCenter* NotificationCenter::DefaultCenter() {
    Platform::Ref<NotificationCenter>& center = DefaultRef();
    // A hub already marked for destruction is replaced at once; observers added to it would be
    // lost with it.
    if (!center || center->destroyPending()) {
        Platform::GameObject* holder = Platform::GameObject::Create("Default Notification Center");
        center.Reset(holder->AddComponent<NotificationCenter>());
    }
    return center.Get();
}

void NotificationCenter::AddObserver(Platform::Component* observer, const std::string& name) {
    if (name.empty()) {
        Platform::Log::Warn("Null name specified for notification in AddObserver.");
        return;
    }
    if (!observer) return;
    auto& list = notifications[name];
    // One entry per observer keeps a component that registers twice from being called twice for
    // one post.
    for (const auto& o : list)
        if (o.Get() == observer) return;
    list.emplace_back(observer);
}

void NotificationCenter::AddObserver(Platform::Component* observer, const std::string& name,
                                     Platform::Component* /*sender*/) {
    AddObserver(observer, name);
}

void NotificationCenter::RemoveObserver(Platform::Component* observer, const std::string& name) {
    auto it = notifications.find(name);
    if (it == notifications.end()) return;
    auto& list = it->second;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const Platform::Ref<Platform::Component>& o) { return o.Get() == observer; }),
        list.end());
    // An absent list makes a later post take the "not found" path instead of walking nothing.
    if (list.empty()) notifications.erase(it);
}

void NotificationCenter::PostNotification(Platform::Component* aSender, const std::string& aName) {
    PostNotification(Notification(aSender, aName));
}

void NotificationCenter::PostNotification(Platform::Component* aSender, const std::string& aName,
                                          const Notification::Data& aData) {
    PostNotification(Notification(aSender, aName, aData));
}

void NotificationCenter::PostNotification(const Notification& aNotification) {
    const std::string& name = aNotification.name;
    if (name.empty()) {
        Platform::Log::Warn("Null name sent to PostNotification.");
        return;
    }
    auto it = notifications.find(name);
    if (it == notifications.end()) {
        Platform::Log::Info("Notify list not found in PostNotification: " + name);
        return;
    }
    // Observers may register, unregister or post again while they are called: walk a copy.
    std::vector<Platform::Ref<Platform::Component>> copy = it->second;
    bool anyDestroyed = false;
    // Stays valid during the callbacks even if a method is registered meanwhile, since inserting
    // into a std::map does not invalidate its iterators.
    auto methods = Methods().find(name);
    for (const auto& o : copy) {
        Platform::Component* observer = o.Get();
        // An observer destroyed by an earlier callback of this same post shows up here as empty.
        // One merely unregistered meanwhile is still in the copy and still gets the call.
        if (!observer) {
            anyDestroyed = true;
            continue;
        }
        if (methods == Methods().end()) continue;
        // Several types may register the same name; the first method that accepts this component's
        // type handles it, and the rest are not tried.
        for (const Method& method : methods->second)
            if (method(*observer, aNotification)) break;
    }
    if (!anyDestroyed) return;
    // Searched again because a callback may have removed the last observer and with it the list,
    // which would leave the old iterator dangling.
    it = notifications.find(name);
    if (it == notifications.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Platform::Ref<Platform::Component>& o) { return !o; }),
               list.end());
}

size_t NotificationCenter::ObserverCount(const std::string& name) const {
    auto it = notifications.find(name);
    return it == notifications.end() ? 0 : it->second.size();
}

void NotificationCenter::RegisterMethod(const std::string& name, Method method) {
    Methods()[name].push_back(std::move(method));
}

void NotificationCenter::OnDestroy() {
    // DefaultCenter may already have put a new hub in place while this one waited for destruction;
    // the check keeps that reference intact.
    if (DefaultRef().Get() == this) DefaultRef().Reset();
}

}  // namespace Assets::Larkspan::Script
