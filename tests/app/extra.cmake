# The app tests also drive the command line and the frame loop (app/*.cpp but main), push SDL events,
# read PNGs back, and run the built game program.
target_sources(test_app PRIVATE ${CMAKE_SOURCE_DIR}/app/CommandLine.cpp ${CMAKE_SOURCE_DIR}/app/GameLoop.cpp
                                ${CMAKE_SOURCE_DIR}/app/Replay.cpp
                                ${CMAKE_SOURCE_DIR}/app/Startup.cpp ${CMAKE_SOURCE_DIR}/app/DataDir.cpp)
target_include_directories(test_app PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(test_app PRIVATE CLI11::CLI11 SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
add_dependencies(test_app longarm)
