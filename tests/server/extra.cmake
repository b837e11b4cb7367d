# The services server's tests: its parts in process, and the program itself killed mid-write.
target_link_libraries(test_server PRIVATE longarm_services_core)
add_dependencies(test_server longarm-services)
