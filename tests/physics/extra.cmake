# The cross-check compares the facade with plain Box2D calls over the same world.
target_link_libraries(test_physics PRIVATE box2d::box2d)
