#pragma once
// What the server granted for a resume, as one series of attempts uses it.

#include <string>

namespace morvane::net::resume {

struct Grant {
    std::string compat;
    std::string token;
    int window = 0;  // seconds left for the attempts
};

}  // namespace morvane::net::resume
