#pragma once

#include <cstdint>

// Milliseconds since the host started.
uint64_t MorvaneLegacyClock();
