/*
 * Keeps one unowned host pointer, which SetCurrent replaces and Current hands out.
 */
#include "runtime/host/Host.h"

#include <cstdio>
#include <cstdlib>

namespace morvane::host {

namespace {
Host* g_current = nullptr;
}

void SetCurrent(Host* host) { g_current = host; }

Host& Current() {
    // A reference cannot be null, so this must stop first.
    if (g_current == nullptr) {
        std::fputs("Morvane: no host is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

}  // namespace morvane::host
