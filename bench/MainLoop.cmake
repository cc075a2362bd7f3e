# The loop runs against the fake host of the tests, which keeps time by itself.
target_sources(bench_MainLoop PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/FakeHost.cpp)
