#pragma once
// Wire bytes written as hex digits ("01 FE 05"), so test rows read like the
// frames they stand for. Spaces are ignored.

#include <string>

namespace morvane::test {

std::string HexBytes(const char* hex);

}  // namespace morvane::test
