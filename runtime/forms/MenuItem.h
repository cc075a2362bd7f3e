#pragma once

#include <cstdint>
#include <string>

namespace morvane::legacy {

// One item of a window menu; menus exist as data only and are never shown.
struct MenuItem {
    uint32_t id = 0;  // 0 for separators and pop-up items
    std::string text;
    bool checked = false;
    bool radio = false;
    uintptr_t popup = 0;  // the submenu of a pop-up item
};

}  // namespace morvane::legacy
