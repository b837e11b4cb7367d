# The rope bench measures against bare Box2D queries in the same program.
target_link_libraries(rope_bench PRIVATE box2d::box2d)
# The allocation counter replaces the global operator new; GCC cannot see that free() pairs with it.
target_compile_options(rope_bench PRIVATE -Wno-mismatched-new-delete)
