# The game-screen tests draw on the headless display and read the pictures back.
target_link_libraries(test_ui PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
