# The runtime's unit tests, plus end-to-end runs of the real executable
# (tests/runtime/entry), which need its path and must build after it.
morvane_test_folder(runtime)
if(TARGET runtime_tests)
  target_compile_definitions(runtime_tests PRIVATE MORVANE_EXECUTABLE="$<TARGET_FILE:morvane>"
                             MORVANE_STANDIN_EXECUTABLE="$<TARGET_FILE:morvane_standin>")
  add_dependencies(runtime_tests morvane morvane_standin)
endif()
