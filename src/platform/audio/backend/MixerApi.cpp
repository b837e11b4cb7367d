/*
 * Binds the SDL_mixer functions by name into one static table on the first call; later calls
 * return that same outcome, success or failure, without trying the load again, and a failure's
 * reason stays readable.
 */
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
#define LONGARM_MIXER_SLOT(name) {"Mix_" #name, reinterpret_cast<void**>(&api.name)},
        loaded = library.Bind({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"},
                              {LONGARM_MIXER_FUNCTIONS(LONGARM_MIXER_SLOT)}, why);
#undef LONGARM_MIXER_SLOT
    });
    if (!loaded && error) *error = why;
    return loaded ? &api : nullptr;
}

}  // namespace Platform::Backend
