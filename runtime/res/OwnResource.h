#pragma once

namespace morvane::res {

// One resource linked into the program image. The build writes a table of
// these (see cmake/Morvane.cmake); the bytes live in read-only data and are
// never copied or freed.
struct OwnResource {
    int type;
    int id;
    const unsigned char* begin;
    const unsigned char* end;
};

}  // namespace morvane::res

extern "C" const morvane::res::OwnResource morvane_own_resources[];
extern "C" const int morvane_own_resource_count;
