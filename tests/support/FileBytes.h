#pragma once
// Writes whole files for the fixture writers, making the folders above them.
// Game paths use "\" as well as "/"; HostPath turns them into this system's.

#include <string>
#include <string_view>

namespace morvane::test {

class FileBytes {
public:
    static bool Write(const std::string& path, std::string_view bytes);
    static std::string HostPath(std::string_view gamePath);
};

}  // namespace morvane::test
