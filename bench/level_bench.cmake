# The level bench draws through SDL directly for its bare loops, starts the bare SDL2 program beside level loads,
# and plays the shipped levels.
target_link_libraries(level_bench PRIVATE SDL2::SDL2)
target_compile_definitions(level_bench PRIVATE LONGARM_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                           LONGARM_BENCH_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                           LONGARM_CHECK_MAIN="${CMAKE_SOURCE_DIR}/tools/levelcheck/CheckMain.json"
                           LONGARM_BARE_SDL="${CMAKE_BINARY_DIR}/bench/bare_sdl"
                           LONGARM_BAKED_RASTERS="${CMAKE_BINARY_DIR}/rasters/")
add_dependencies(level_bench bare_sdl)
