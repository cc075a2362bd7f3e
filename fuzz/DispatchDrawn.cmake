# With the fixtures that write the graphics files and the data records the
# frames draw from.
include(${CMAKE_CURRENT_SOURCE_DIR}/DispatchFixtures.cmake)
morvane_dispatch_fixtures(fuzz_DispatchDrawn GraphicsFiles.cpp DibWriter.cpp PeWriter.cpp PubFileWriter.cpp)
