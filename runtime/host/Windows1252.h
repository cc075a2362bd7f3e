#pragma once

#include <string>

namespace morvane::host {

// Windows-1252 bytes as UTF-8; the five undefined bytes become U+FFFD.
std::string Utf8FromWindows1252(const std::string& text);

}  // namespace morvane::host
