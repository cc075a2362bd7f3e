# The app's unit tests, plus end-to-end runs of the real executable on the
# synthetic data folder, which need both built first.
morvane_test_folder(app)
if(TARGET app_tests)
  target_compile_definitions(app_tests PRIVATE MORVANE_EXECUTABLE="$<TARGET_FILE:morvane>"
                             MORVANE_SYNTHETIC_DATA="${CMAKE_BINARY_DIR}/synthetic-data")
  add_dependencies(app_tests morvane synthetic_data)
endif()
