# The services server's tests: its parts in process, and the program itself killed mid-write.
target_link_libraries(test_server PRIVATE longarm_services_core)
add_dependencies(test_server longarm-services)
# With a real ClickHouse on loopback (skipped when clickhouse-server is not installed).
add_test(NAME ClickHouseEndToEnd COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/server/clickhouse_e2e.sh ${CMAKE_BINARY_DIR})
set_tests_properties(ClickHouseEndToEnd PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
# The dashboard rendered by headless Chromium (skipped when chromium is not installed).
add_test(NAME DashboardInABrowser COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/server/dashboard_shot.sh ${CMAKE_BINARY_DIR})
set_tests_properties(DashboardInABrowser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
