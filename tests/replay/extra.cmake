# The replay tests also run the game's frame loop with the level options in process (app/GameLoop.cpp,
# app/Replay.cpp), and the built game program and level checker.
target_sources(test_replay PRIVATE ${CMAKE_SOURCE_DIR}/app/GameLoop.cpp ${CMAKE_SOURCE_DIR}/app/Replay.cpp)
target_include_directories(test_replay PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(test_replay PRIVATE SDL2::SDL2)
add_dependencies(test_replay longarm levelcheck)
