/*
 * Keeps one plain pointer to the installed hook and does not own it.
 */
#include "runtime/legacy/ResumeHook.h"

namespace morvane::legacy {

namespace {
ResumeHook* g_hook = nullptr;
}

void SetResumeHook(ResumeHook* hook) { g_hook = hook; }

ResumeHook* CurrentResumeHook() { return g_hook; }

}  // namespace morvane::legacy
