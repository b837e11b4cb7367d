# The device tests read SDL_mixer's own view (decoded chunks, the music stream) next to the facade's.
target_link_libraries(test_audio PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer)
