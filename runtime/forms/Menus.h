#pragma once
// The Win32 menu calls the main form makes to build and re-check its system
// menu. Menu handles are 1-based indices into one process-wide table; menus
// live until the process ends.

#include <cstdint>
#include <vector>

#include "runtime/forms/MenuItem.h"

inline constexpr uint32_t kMenuChecked = 0x8;
inline constexpr uint32_t kMenuPopup = 0x10;
inline constexpr uint32_t kMenuByPosition = 0x400;
inline constexpr uint32_t kMenuSeparator = 0x800;

uintptr_t CreatePopupMenu();
// The one system menu, made on the first call; the arguments are not used.
uintptr_t GetSystemMenu(void* window, int revert);
// 1, or 0 for a handle that names no menu.
int InsertMenuA(uintptr_t menu, uint32_t position, uint32_t flags, uintptr_t idOrPopup, const char* text);
// The previous state (0x8 checked, else 0), or 0xFFFFFFFF when no item is found.
uint32_t CheckMenuItem(uintptr_t menu, uint32_t idOrPosition, uint32_t flags);
int CheckMenuRadioItem(uintptr_t menu, uint32_t first, uint32_t last, uint32_t check, uint32_t flags);

namespace morvane::legacy {

// The items of a menu, or null for a handle that names none.
const std::vector<MenuItem>* MenuItems(uintptr_t menu);
// Grows with every successful insert and check.
int MenuRevision();

}  // namespace morvane::legacy
