#pragma once
// SDL_mixer's functions the audio backend calls, taken from the library when sound is first needed: a run
// without sound (headless, tests, tools) never loads it or the codec libraries behind it.

#include <SDL_mixer.h>

#include <string>

namespace Platform::Backend {

// clang-format 14 reflows this list differently on every pass: kept as written.
// clang-format off
#define LONGARM_MIXER_FUNCTIONS(X) \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) \
    X(LoadWAV_RW) X(LoadMUS_RW) X(FreeChunk) X(FreeMusic) X(GroupAvailable) X(Volume) \
    X(VolumeMusic) X(PlayChannel) X(PlayMusic) X(FadeInMusic) X(FadeOutMusic) X(FadeOutChannel) \
    X(HaltMusic) X(HaltChannel) X(Playing) X(PlayingMusic) X(FadingMusic) X(Pause) \
    X(PauseMusic) X(Resume) X(ResumeMusic)
// clang-format on

// Mix_Name is reached as Mixer()->Name.
struct MixerApi {
#define LONGARM_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    LONGARM_MIXER_FUNCTIONS(LONGARM_MIXER_FIELD)
#undef LONGARM_MIXER_FIELD
};

// The functions, loaded once (thread-safe); nullptr with `error` set when the library or one of its
// functions is missing.
const MixerApi* Mixer(std::string* error = nullptr);

}  // namespace Platform::Backend
