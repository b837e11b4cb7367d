# The drawing bench calls SDL directly for its bare loop and reads the game's sprites.
target_link_libraries(render_bench PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
target_compile_definitions(render_bench PRIVATE LONGARM_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
