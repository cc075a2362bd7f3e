# The frame is drawn on a headless main form in a synthetic data folder that
# the generator writes, as the data tests run it.
if(TARGET morvane_test_support)
  target_link_libraries(bench_BusyFrame PRIVATE morvane_test_support)
endif()
if(TARGET morvane_datagen)
  target_compile_definitions(bench_BusyFrame PRIVATE MORVANE_DATAGEN="$<TARGET_FILE:morvane_datagen>")
  add_dependencies(bench_BusyFrame morvane_datagen)
endif()
