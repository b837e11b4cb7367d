# The audio bench reads SDL_mixer's mixed frames and SDL's disk audio driver's output.
target_link_libraries(audio_bench PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer)
target_compile_definitions(audio_bench PRIVATE LONGARM_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
