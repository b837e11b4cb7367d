// The remote configuration answer parser: any text gives a record or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "telemetry/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RemoteConfigData out;
    std::string error;
    if (RemoteConfigData::Parse(std::string_view(reinterpret_cast<const char*>(data), size), out, error)) {
        // A parsed record writes back as JSON that parses again.
        RemoteConfigData again;
        if (!RemoteConfigData::Parse(out.ToJson(), again, error)) __builtin_trap();
    }
    return 0;
}
