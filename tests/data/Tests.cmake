# The data tests, plus a run of the synthetic data folder's writer: the test
# program learns where the tool is and runs it into a fresh folder.
morvane_test_folder(data)
if(TARGET data_tests AND TARGET morvane_datagen)
  target_compile_definitions(data_tests PRIVATE MORVANE_DATAGEN="$<TARGET_FILE:morvane_datagen>")
  add_dependencies(data_tests morvane_datagen)
endif()
