# The network tests, plus the ones that need the fixed game port: those run
# as their own ctest test (see morvane_game_port_test) and skip themselves
# when the program is run by hand.
morvane_test_folder(net OWN_RUNS GamePort*)
if(TARGET net_tests)
  add_dependencies(net_tests morvane-test-server)
  target_link_libraries(net_tests PRIVATE morvane_test_server_parts)
  target_compile_definitions(net_tests PRIVATE MORVANE_TEST_SERVER_PROGRAM="$<TARGET_FILE:morvane-test-server>")
  morvane_game_port_test(net.GamePort 60 net $<TARGET_FILE:net_tests> --gtest_filter=GamePort*)
endif()
