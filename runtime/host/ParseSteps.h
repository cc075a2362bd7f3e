#pragma once

#include <string>
#include <vector>

#include "runtime/host/ScriptedInput.h"

namespace morvane::host {

// The key that types a character: scancode 0 when no key does.
struct TypedKey {
    int scancode = 0;
    bool shift = false;
};

TypedKey TypedOf(char c);

// The items of a steps file in non-decreasing atMs order. Throws
// std::runtime_error with the message the user sees at the first bad line.
std::vector<ScriptedInput> ParseSteps(const std::string& text);

}  // namespace morvane::host
