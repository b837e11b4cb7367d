# The art tests rasterise the shipped SVGs with SDL_image and read the pixels back.
target_link_libraries(test_art PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
