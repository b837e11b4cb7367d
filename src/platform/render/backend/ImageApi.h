#pragma once
// SDL_image's functions, taken from the library at run time: a start whose first screens come from the
// raster cache never waits for it or the image codecs behind it. PreloadImageLibrary opens it on a thread
// of its own early, so that the first raster rarely waits either.

#include <SDL_image.h>

#include <string>

namespace Platform::Backend {

#define LONGARM_IMAGE_FUNCTIONS(X) X(LoadSizedSVG_RW) X(Load_RW) X(SavePNG)

// IMG_Name is reached as Image()->Name.
struct ImageApi {
#define LONGARM_IMAGE_FIELD(name) decltype(&::IMG_##name) name = nullptr;
    LONGARM_IMAGE_FUNCTIONS(LONGARM_IMAGE_FIELD)
#undef LONGARM_IMAGE_FIELD
};

// The functions, loaded once (thread-safe); nullptr with one log line when the library is missing.
const ImageApi* Image();
// Starts loading the library in the background (once; later calls do nothing).
void PreloadImageLibrary();

}  // namespace Platform::Backend
