# The interface tests load the synthetic data folder's graphics, made by the
# generator's own art code.
morvane_test_folder(interface)
if(TARGET interface_tests)
  target_link_libraries(interface_tests PRIVATE morvane_art)
endif()
# The edit-box drawing tests draw text with the generated faces.
if(TARGET interface_tests AND TARGET morvane_fonts)
  add_dependencies(interface_tests morvane_fonts)
endif()
