# The game's dispatch runs on a headless main form, which the test fixtures
# build; the fuzz build has no test library, so the few fixture files it
# needs are compiled into the target.
if(NOT TARGET morvane_test_support)
  find_package(GTest REQUIRED)
  target_sources(fuzz_DispatchGame PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/support/HeadlessForm.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/FakeHost.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/TempFolder.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/SettingsWriter.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/FileBytes.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/RecordingTransport.cpp)
  target_link_libraries(fuzz_DispatchGame PRIVATE GTest::gtest)
endif()
