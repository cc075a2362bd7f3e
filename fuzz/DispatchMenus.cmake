include(${CMAKE_CURRENT_SOURCE_DIR}/DispatchFixtures.cmake)
morvane_dispatch_fixtures(fuzz_DispatchMenus)
