# The drawing tests draw into SDL surfaces and read the pixels back.
target_link_libraries(test_anim PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
