/*
 * Fills one process-wide table of SDL_image functions on first use. Threads that call Image
 * meanwhile wait in call_once, and a failed attempt is remembered, not repeated.
 */
#include "platform/render/backend/ImageApi.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace Platform::Backend {

const ImageApi* Image() {
    static std::once_flag once;
    static ImageApi api;
    static bool loaded = false;
    std::call_once(once, [] {
        // Static, so the library object lasts beyond this call, like the pointers taken from it.
        static SharedLibrary library;
        std::string why;
// Load_RW becomes the pair "IMG_Load_RW" and the address of api.Load_RW.
#define LONGARM_IMAGE_SLOT(name) {"IMG_" #name, reinterpret_cast<void**>(&api.name)},
        loaded = library.Bind({"libSDL2_image-2.0.so.0", "libSDL2_image.so"},
                              {LONGARM_IMAGE_FUNCTIONS(LONGARM_IMAGE_SLOT)}, why);
#undef LONGARM_IMAGE_SLOT
        if (!loaded) Log::Error("render: cannot load the image library (" + why + "); art draws as checkers");
    });
    return loaded ? &api : nullptr;
}

void PreloadImageLibrary() {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) return;
    // Detached: loading takes a few milliseconds and the process may end first without harm.
    std::thread([] { Image(); }).detach();
}

}  // namespace Platform::Backend
