# Audio tests: the default program, plus FluidSynth as an independent
# reference for the music synthesiser when it is installed.
morvane_test_folder(audio)
pkg_check_modules(FLUIDSYNTH IMPORTED_TARGET fluidsynth)
if(FLUIDSYNTH_FOUND AND TARGET audio_tests)
  target_link_libraries(audio_tests PRIVATE PkgConfig::FLUIDSYNTH)
  target_compile_definitions(audio_tests PRIVATE MORVANE_HAVE_FLUIDSYNTH=1)
endif()

# The synthetic data folder's songs and sound effects, made by the same code
# as the folder's writer.
if(TARGET audio_tests)
  target_sources(audio_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/datagen/MediaFiles.cpp)
endif()
