#pragma once
// One message of the notification hub: who sent it, its name and a table of named values.

#include <map>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

struct Notification {
    using Data = std::map<std::string, std::string>;

    Platform::Ref<Platform::Component> sender;
    std::string name;
    Data data;  // empty when posted without data

    Notification(Platform::Component* aSender, std::string aName, Data aData = {})
        : sender(aSender), name(std::move(aName)), data(std::move(aData)) {}
};

}  // namespace Assets::Larkspan::Script
