#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform {

bool SharedLibrary::Open(std::initializer_list<const char*> names, std::string& error) {
    if (handle_) return true;
    error = "no library named";
    for (const char* name : names) {
        // Lazy binding: a run resolves only the functions it calls. Local: its symbols stay out of the way of
        // later lookups.
        handle_ = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (handle_) return true;
        const char* why = dlerror();
        error = why ? why : std::string("cannot load ") + name;
    }
    return false;
}

bool SharedLibrary::Bind(std::initializer_list<const char*> names, std::initializer_list<Slot> slots,
                         std::string& error) {
    if (!Open(names, error)) return false;
    for (const Slot& slot : slots)
        if (!Symbol(slot.symbol)) {
            error = std::string("the library has no ") + slot.symbol;
            return false;
        }
    for (const Slot& slot : slots) *slot.address = Symbol(slot.symbol);
    return true;
}

void* SharedLibrary::Symbol(const char* symbol) const {
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

}  // namespace Platform
