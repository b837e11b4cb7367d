/*
 * Records whether a field is being edited and passes that on to SDL once video is up.
 */
#include "platform/core/TextInput.h"

#include <SDL.h>

namespace Platform {

void TextInput::Start() {
    active_ = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::Stop() {
    if (!active_) return;
    active_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace Platform
