#pragma once

#include <cstddef>
#include <span>

#include "runtime/res/OwnResource.h"

namespace morvane::res {

// The bytes of one own resource; data is null and size 0 when it is missing.
struct OwnResourceBytes {
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// The process-wide table of the program's own resources. The entry installs
// the table the build linked into the executable; a test installs its own.
// The table is not copied: its rows and bytes must outlive their use.
class OwnResources {
public:
    // Answers the table that was installed before.
    static std::span<const OwnResource> Install(std::span<const OwnResource> table);
    static std::span<const OwnResource> Table();
    // The first row of that type and id.
    static OwnResourceBytes Find(int type, int id);
};

}  // namespace morvane::res
