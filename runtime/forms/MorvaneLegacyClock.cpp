/*
 * Reads the time from the current host and stores nothing itself.
 */
#include "runtime/forms/MorvaneLegacyClock.h"

#include "runtime/host/Host.h"

uint64_t MorvaneLegacyClock() { return morvane::host::Current().NowMs(); }
