#include "platform/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/core/Component.h"

namespace Platform {
namespace {

struct Tables {
    std::map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};

Tables& tables() {
    static Tables t;
    return t;
}

}  // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
    tables().byName[name] = std::move(factory);
    tables().names.emplace(type, name);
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
