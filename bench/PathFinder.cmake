# The search runs on a headless main form.
if(TARGET morvane_test_support)
  target_link_libraries(bench_PathFinder PRIVATE morvane_test_support)
endif()
