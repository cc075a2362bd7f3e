#pragma once
// Values this project chose where the game leaves the choice open: protocol
// constants, server hosts, scrambler ranges, path templates, fixed texts.
// The client, the fixture writers in tests/support and the local test server
// all read them from here, so that each is defined exactly once.
//
// Each section belongs to the folder that uses it; add to a section with a
// small edit, never by rewriting the file.

#include <cstdint>

namespace morvane::values {

// --- runtime ---------------------------------------------------------------

// --- data ------------------------------------------------------------------

// --- net -------------------------------------------------------------------

// --- audio -----------------------------------------------------------------

}  // namespace morvane::values
