target_link_libraries(gui_bench PRIVATE SDL2::SDL2)
