#pragma once

#include <string>
#include <string_view>

namespace morvane::legacy {

// UTF-8 text (as the host's clipboard gives it) as Windows-1252 bytes. A
// character that Windows-1252 lacks becomes "?", and so does every byte of a
// malformed sequence.
std::string Windows1252FromUtf8(std::string_view utf8);

}  // namespace morvane::legacy
