#include "platform/audio/backend/MixerApi.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace Platform::Backend {

const MixerApi* Mixer(std::string* error) {
    static std::once_flag once;
    static MixerApi api;
    static bool loaded = false;
    static std::string why;
    std::call_once(once, [] {
        static SharedLibrary library;
        if (!library.Open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, why)) return;
#define LONGARM_MIXER_LOAD(name)                                                   \
    api.name = reinterpret_cast<decltype(api.name)>(library.Symbol("Mix_" #name)); \
    if (!api.name) {                                                               \
        why = "the library has no Mix_" #name;                                     \
        return;                                                                    \
    }
        LONGARM_MIXER_FUNCTIONS(LONGARM_MIXER_LOAD)
#undef LONGARM_MIXER_LOAD
        loaded = true;
    });
    if (!loaded && error) *error = why;
    return loaded ? &api : nullptr;
}

}  // namespace Platform::Backend
