# Every allocation of the program is counted: the C allocator's entry points
# are wrapped at link time (the runtime's operator new calls them).
target_link_options(bench_Mixer PRIVATE -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=aligned_alloc)
