# The window tests draw the synthetic data folder's graphics too, made by the
# generator's own art code.
morvane_test_folder(windows)
if(TARGET windows_tests)
  target_link_libraries(windows_tests PRIVATE morvane_art)
endif()
