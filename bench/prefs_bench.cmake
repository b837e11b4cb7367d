# The preference bench holds a store's write lock through SQLite directly.
target_link_libraries(${name} PRIVATE ${LONGARM_SQLITE})
