# The game's dispatch runs on a headless main form, which the test fixtures
# build; the fuzz build has no test library, so the fixture files a dispatch
# target needs are compiled into it: the form's own, and those named after
# the target (file names in tests/support).
function(morvane_dispatch_fixtures target)
  if(TARGET morvane_test_support)
    return()
  endif()
  find_package(GTest REQUIRED)
  set(files HeadlessForm.cpp FakeHost.cpp TempFolder.cpp SettingsWriter.cpp FileBytes.cpp RecordingTransport.cpp
            ${ARGN})
  list(TRANSFORM files PREPEND ${CMAKE_SOURCE_DIR}/tests/support/)
  target_sources(${target} PRIVATE ${files})
  target_link_libraries(${target} PRIVATE GTest::gtest)
endfunction()
