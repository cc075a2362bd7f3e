# The music benchmark renders the same song with FluidSynth for comparison.
pkg_check_modules(FLUIDSYNTH IMPORTED_TARGET fluidsynth)
if(FLUIDSYNTH_FOUND)
  target_link_libraries(bench_Music PRIVATE PkgConfig::FLUIDSYNTH)
  target_compile_definitions(bench_Music PRIVATE MORVANE_HAVE_FLUIDSYNTH=1)
endif()
