# The brute-force side of the physics bench calls Box2D directly.
target_link_libraries(physics_bench PRIVATE box2d::box2d)
