# The network tests, plus the ones that need the fixed game port: those run
# as their own ctest test under a resource lock, so that no two of them
# listen on the port at once, and skip themselves everywhere else.
morvane_test_folder(net)
if(TARGET net_tests)
  add_dependencies(net_tests morvane-test-server)
  target_link_libraries(net_tests PRIVATE morvane_test_server_parts)
  target_compile_definitions(net_tests PRIVATE MORVANE_TEST_SERVER_PROGRAM="$<TARGET_FILE:morvane-test-server>")
  add_test(NAME net.GamePort COMMAND net_tests --gtest_filter=GamePort*)
  set_tests_properties(net.GamePort PROPERTIES
    ENVIRONMENT MORVANE_GAME_PORT_TESTS=1
    RESOURCE_LOCK morvane_game_port
    LABELS net
    TIMEOUT 60)
endif()
