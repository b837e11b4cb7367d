# The console's game-screen tests run the real game headless through the game-screen tests' world.
target_sources(test_console PRIVATE ${CMAKE_SOURCE_DIR}/tests/ui/GameWorld.cpp)
target_include_directories(test_console PRIVATE ${CMAKE_SOURCE_DIR}/tests/ui)
target_link_libraries(test_console PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
