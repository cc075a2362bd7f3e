# With the fixtures that write the data records and the map the entry names.
include(${CMAKE_CURRENT_SOURCE_DIR}/DispatchFixtures.cmake)
morvane_dispatch_fixtures(fuzz_DispatchGame PubFileWriter.cpp MapFileWriter.cpp)
