# The panel is drawn on a headless main form with the generated faces.
if(TARGET morvane_test_support)
  target_link_libraries(bench_ChatPanel PRIVATE morvane_test_support)
endif()
if(TARGET morvane_fonts)
  add_dependencies(bench_ChatPanel morvane_fonts)
endif()
