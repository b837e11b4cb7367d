// The services server's record check: any body is taken as one of the six kinds or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Validator.h"

namespace {
bool Same(const Services::Record& a, const Services::Record& b) {
    return a.kind == b.kind && a.clientTime == b.clientTime && a.level == b.level &&
           a.duration == b.duration && a.status == b.status && a.where == b.where && a.type == b.type &&
           a.playerId == b.playerId && a.json == b.json;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Services::Record r, full;
    std::string error, fullError;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // The quick path for common records and the general parser agree on every input.
    const bool ok = Services::ValidateRecord(body, r, error);
    if (ok != Services::ValidateRecordFully(body, full, fullError) || (ok && !Same(r, full)) ||
        (!ok && error != fullError))
        __builtin_trap();
    if (ok) {
        // What is stored passes the check again, as the same kind.
        Services::Record again;
        if (!Services::ValidateRecord(r.json, again, error) || again.kind != r.kind) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
