# The world tests draw text with the generated faces, so those must exist first.
morvane_test_folder(world)
if(TARGET world_tests AND TARGET morvane_fonts)
  add_dependencies(world_tests morvane_fonts)
endif()
