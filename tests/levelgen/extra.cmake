# The level tools' own library, and the programs the tests run.
target_link_libraries(test_levelgen PRIVATE levelkit)
add_dependencies(test_levelgen levelgen levelcheck)
