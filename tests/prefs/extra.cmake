# The preference tests open SQLite files directly to check and damage them.
target_link_libraries(test_${name} PRIVATE ${LONGARM_SQLITE})
