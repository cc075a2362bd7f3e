# The sheets are composed on a headless main form from graphics files the
# test fixtures write.
if(TARGET morvane_test_support)
  target_link_libraries(bench_SpriteSheets PRIVATE morvane_test_support)
endif()
