# The text and drawing tests read rendered pixels back through SDL.
target_link_libraries(test_gui PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
