# The network frame bench serves its requests from a loopback cpp-httplib server in the same process.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NETBENCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(net_frame_bench PRIVATE PkgConfig::NETBENCH_HTTPLIB)
