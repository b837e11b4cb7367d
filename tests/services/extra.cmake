# The skip flow plays real levels through the level tests' headless game.
target_sources(test_services PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/level/LevelWorld.cpp)
target_include_directories(test_services PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/level)
# The overlay drawing test renders into a software surface through SDL.
target_link_libraries(test_services PRIVATE SDL2::SDL2)
