/*
 * Maps a pair of type name and method name to a callable in one process-wide table. Registering a
 * pair again replaces its action.
 */
#include "platform/gui/ActionRegistry.h"

#include <map>
#include <utility>

namespace Platform {
namespace {

// Built on first use, so static registration objects in other source files can fill it whatever
// their initialization order.
std::map<std::pair<std::string, std::string>, ActionRegistry::Action>& Table() {
    static std::map<std::pair<std::string, std::string>, ActionRegistry::Action> table;
    return table;
}

}  // namespace

void ActionRegistry::Register(const std::string& typeName, const std::string& method, Action action) {
    Table()[{typeName, method}] = std::move(action);
}

const ActionRegistry::Action* ActionRegistry::Find(const std::string& typeName, const std::string& method) {
    auto it = Table().find({typeName, method});
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace Platform
