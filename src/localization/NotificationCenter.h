#pragma once
// A name-based message hub: observers register for a notification name, and a posted notification calls
// each observer's method of that name (registered with LONGARM_NOTIFICATION_METHOD).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "localization/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class NotificationCenter : public Platform::Component {
  public:
    // The default hub; when there is none (or it was destroyed) an object "Default Notification Center" is
    // created with a hub on it.
    static NotificationCenter* DefaultCenter();

    // Adds `observer` to the list of `name` unless it is there already. An empty name gives one log line and
    // nothing else; `sender` is not used.
    void AddObserver(Platform::Component* observer, const std::string& name);
    void AddObserver(Platform::Component* observer, const std::string& name, Platform::Component* sender);
    // Removes `observer` from the list of `name`; a list that becomes empty is dropped.
    void RemoveObserver(Platform::Component* observer, const std::string& name);
    void PostNotification(Platform::Component* aSender, const std::string& aName);
    void PostNotification(Platform::Component* aSender, const std::string& aName,
                          const Notification::Data& aData);
    // Delivers at once: each live observer of the name gets its method of that name called (observers
    // without one are skipped); destroyed observers are dropped from the list afterwards.
    void PostNotification(const Notification& aNotification);

    // Observers listed under `name` (tests); 0 when there is no list.
    size_t ObserverCount(const std::string& name) const;
    bool HasList(const std::string& name) const { return notifications.count(name) > 0; }

    // A method that receives notifications named `name` on components it accepts (returns false for
    // components of another type).
    using Method = std::function<bool(Platform::Component&, const Notification&)>;
    static void RegisterMethod(const std::string& name, Method method);

    void OnDestroy() override;

  private:
    std::map<std::string, std::vector<Platform::Ref<Platform::Component>>> notifications;
};

template <class T>
struct NotificationMethodRegistration {
    NotificationMethodRegistration(const char* name, void (T::*fn)(const Notification&)) {
        NotificationCenter::RegisterMethod(name, [fn](Platform::Component& c, const Notification& n) {
            T* t = dynamic_cast<T*>(&c);
            if (t) (t->*fn)(n);
            return t != nullptr;
        });
    }
};

}  // namespace Assets::Larkspan::Script

// Makes `Type::Method(const Notification&)` receive the notifications named "Method"; write it once in the
// type's .cpp, in its namespace.
#define LONGARM_NOTIFICATION_METHOD(Type, Method)                                 \
    static const ::Assets::Larkspan::Script::NotificationMethodRegistration<Type> \
        longarmNotification_##Type##_##Method{#Method, &Type::Method};
