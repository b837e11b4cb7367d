// Any bytes as a sound file: the probe that reads a clip's format and length must answer with a result
// (ok or a reason), never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/ClipProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Platform::ClipProbe::Result r = Platform::ClipProbe::Read(bytes);
    if (r.ok && (r.sampleRate <= 0 || r.channels <= 0 || !(r.seconds > 0.0))) __builtin_trap();
    if (!r.ok && r.error.empty()) __builtin_trap();
    return 0;
}
