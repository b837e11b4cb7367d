/*
 * Keeps the factories that build components, found by name or by C++ type. Register fills all
 * three tables, whereas RememberType adds only a factory by type, so such a type can be created
 * but has no name. Lookups that miss return nullptr.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/core/Component.h"

namespace Platform {
namespace {

struct Tables {
    std::map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
    std::unordered_map<std::type_index, ComponentRegistry::Factory> byType;
};

// Built on first use, so registrations made by static objects in other source files work whatever
// their initialization order.
Tables& tables() {
    static Tables t;
    return t;
}

}  // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
    tables().byName[name] = std::move(factory);
    // emplace keeps the first name a type was given, while the two factory tables take the latest.
    tables().names.emplace(type, name);
    tables().byType[type] = tables().byName[name];
}

bool ComponentRegistry::RememberType(std::type_index type, Factory factory) {
    // A factory already stored for the type stays.
    tables().byType.emplace(type, std::move(factory));
    return true;
}

std::unique_ptr<Component> ComponentRegistry::CreateByType(std::type_index type) {
    auto it = tables().byType.find(type);
    if (it == tables().byType.end()) return nullptr;
    return it->second();
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = tables().byName.find(name);
    if (it == tables().byName.end()) return nullptr;
    return it->second();
}

const std::string* ComponentRegistry::NameOf(std::type_index type) {
    auto it = tables().names.find(type);
    return it == tables().names.end() ? nullptr : &it->second;
}

bool ComponentRegistry::Has(const std::string& name) {
    return tables().byName.count(name) != 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, f] : tables().byName) out.push_back(name);
    return out;
}

}  // namespace Platform
