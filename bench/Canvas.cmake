# The benchmark makes its graphics file with the test writers and draws
# with the faces the build renders.
target_sources(bench_Canvas PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/PeWriter.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/DibWriter.cpp)
if(TARGET morvane_fonts)
  add_dependencies(bench_Canvas morvane_fonts)
endif()
