# The clipped copies draw into a main form's off-screen surface, built on the
# fake host in a scratch folder with a settings file.
target_sources(bench_Blend PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/FakeHost.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/TempFolder.cpp ${CMAKE_SOURCE_DIR}/tests/support/SettingsWriter.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/FileBytes.cpp)
