# The level-grid bench draws its bare loop with SDL and SDL_ttf directly and reads the game's art and fonts.
target_link_libraries(grid_bench PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
target_compile_definitions(grid_bench PRIVATE LONGARM_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
