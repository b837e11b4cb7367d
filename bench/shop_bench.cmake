# The shop bench draws through SDL directly and starts the bare SDL2 program beside the shop's opening.
target_link_libraries(shop_bench PRIVATE SDL2::SDL2)
target_compile_definitions(shop_bench PRIVATE LONGARM_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                           LONGARM_BARE_SDL="${CMAKE_BINARY_DIR}/bench/bare_sdl")
add_dependencies(shop_bench bare_sdl)
