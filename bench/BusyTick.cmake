# The form is started on the fake host in a scratch folder into which the
# generator writes the synthetic data, as the busy frame's is.
if(TARGET morvane_test_support)
  target_link_libraries(bench_BusyTick PRIVATE morvane_test_support)
endif()
if(TARGET morvane_datagen)
  target_compile_definitions(bench_BusyTick PRIVATE MORVANE_DATAGEN="$<TARGET_FILE:morvane_datagen>")
  add_dependencies(bench_BusyTick morvane_datagen)
endif()
