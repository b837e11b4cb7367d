// The services server's record check: any body is taken as one of the six kinds or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Services::Record r;
    std::string error;
    if (Services::ValidateRecord(std::string_view(reinterpret_cast<const char*>(data), size), r, error)) {
        // What is stored passes the check again, as the same kind.
        Services::Record again;
        if (!Services::ValidateRecord(r.json, again, error) || again.kind != r.kind) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
