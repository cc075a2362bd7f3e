/*
 * Collects callables in four lists held by one shared object and runs whichever list the caller
 * passes in.
 */
#include "runtime/legacy/Hooks.h"

#include <utility>

namespace morvane::legacy {

Hooks& Hooks::Instance() {
    static Hooks hooks;
    return hooks;
}

void Hooks::AddIdleHooks(Hook before, Hook after) {
    // The halves are tested separately, so either may be given alone.
    if (before) beforeIdle_.push_back(std::move(before));
    if (after) afterIdle_.push_back(std::move(after));
}

void Hooks::AddMouseButtonHook(Hook hook) {
    if (hook) mouseButton_.push_back(std::move(hook));
}

void Hooks::AddMessageHook(Hook hook) {
    if (hook) message_.push_back(std::move(hook));
}

void Hooks::Run(const std::vector<Hook>& hooks) {
    if (hooks.empty()) return;
    // A hook added during the run first runs on the next call.
    const std::vector<Hook> copy = hooks;
    for (const auto& hook : copy) hook();
}

}  // namespace morvane::legacy
