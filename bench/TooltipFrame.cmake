# The tooltip is drawn on a headless main form with the faces the build
# renders.
if(TARGET morvane_test_support)
  target_link_libraries(bench_TooltipFrame PRIVATE morvane_test_support)
endif()
if(TARGET morvane_fonts)
  add_dependencies(bench_TooltipFrame morvane_fonts)
endif()
