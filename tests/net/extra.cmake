# The network tests run loopback HTTP(S) servers (cpp-httplib), make a throwaway certificate (OpenSSL) and
# a gzip bomb (zlib).
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(test_${name} PRIVATE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB)
