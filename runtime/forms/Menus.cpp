/*
 * Keeps menus as vectors of items in one process-wide table and edits them through Win32-style
 * calls. Each call looks its handle up afresh, and a handle that names no menu gives the call's
 * failure value with nothing changed. Positions refer to the named menu alone, while the check
 * calls also search its submenus when given an id. Successful inserts and checks raise the table's
 * revision, so a reader can compare two values to notice a change.
 */
#include "runtime/forms/Menus.h"

#include <algorithm>
#include <string>

namespace morvane::legacy {

namespace {

struct MenuTable {
    std::vector<std::vector<MenuItem>> menus;
    uintptr_t systemMenu = 0;
    int revision = 0;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

// Handle 1 is menus[0]; 0 and handles past the end give null. The pointer goes stale when NewMenu
// grows the table, so look the menu up again after creating one.
std::vector<MenuItem>* Find(uintptr_t menu) {
    auto& menus = Table().menus;
    if (menu == 0 || menu > menus.size()) return nullptr;
    return &menus[menu - 1];
}

struct SystemItem {
    uint32_t id;
    const char* text;
};

constexpr SystemItem kSystemMenu[] = {
    {61728, "&Restore"},       {61456, "&Move"},     {61440, "&Size"},
    {61472, "Mi&nimize"},      {61488, "Ma&ximize"}, {0, ""},  // separator
    {61536, "&Close\tAlt+F4"},
};

// Every item of a menu in search order: its own items, each pop-up's submenu
// depth-first at its place. A menu reached twice is walked once, so a menu
// that holds itself cannot loop.
void Walk(uintptr_t menu, std::vector<bool>& seen, std::vector<MenuItem*>& out) {
    std::vector<MenuItem>* items = Find(menu);
    // The null test has to come first: it proves that menu - 1 is a valid index into seen, which
    // has one entry for each menu.
    if (!items || seen[menu - 1]) return;
    seen[menu - 1] = true;
    for (size_t i = 0; i < items->size(); ++i) {
        // These pointers lead into the menus' own vectors, so an insert into such a menu can
        // invalidate them.
        out.push_back(&(*items)[i]);
        if ((*items)[i].popup != 0) Walk((*items)[i].popup, seen, out);
    }
}

std::vector<MenuItem*> SearchOrder(uintptr_t menu) {
    std::vector<bool> seen(Table().menus.size(), false);
    std::vector<MenuItem*> out;
    Walk(menu, seen, out);
    return out;
}

MenuItem* FindCommand(uintptr_t menu, uint32_t id) {
    for (MenuItem* item : SearchOrder(menu))
        if (item->popup == 0 && item->id == id) return item;
    return nullptr;
}

uintptr_t NewMenu() {
    auto& menus = Table().menus;
    menus.emplace_back();
    // The size after appending is the new handle, so the first menu gets 1 and 0 stays free to
    // mean none.
    return menus.size();
}

}  // namespace

const std::vector<MenuItem>* MenuItems(uintptr_t menu) { return Find(menu); }

int MenuRevision() { return Table().revision; }

}  // namespace morvane::legacy

using morvane::legacy::MenuItem;

uintptr_t CreatePopupMenu() { return morvane::legacy::NewMenu(); }

uintptr_t GetSystemMenu(void*, int) {
    auto& table = morvane::legacy::Table();
    if (table.systemMenu == 0) {
        table.systemMenu = morvane::legacy::NewMenu();
        // The system menu is the last entry only because NewMenu has just appended it; nothing may
        // create a menu between the two lines.
        auto& items = table.menus.back();
        for (const auto& row : morvane::legacy::kSystemMenu) items.push_back({row.id, row.text});
    }
    return table.systemMenu;
}

int InsertMenuA(uintptr_t menu, uint32_t position, uint32_t flags, uintptr_t idOrPopup, const char* text) {
    std::vector<MenuItem>* items = morvane::legacy::Find(menu);
    if (!items) return 0;
    MenuItem item;
    // A std::string cannot be built from a null pointer, so null text becomes an empty caption.
    const std::string caption = text ? text : "";
    if (flags & kMenuPopup) {
        item.popup = idOrPopup;
        if (!(flags & kMenuSeparator)) item.text = caption;
    } else if (!(flags & kMenuSeparator)) {
        item.id = static_cast<uint32_t>(idOrPopup);
        item.text = caption;
    }
    item.checked = (flags & kMenuChecked) != 0;

    // Appending is the fallback when an id matches nothing.
    size_t at = items->size();
    if (flags & kMenuByPosition) {
        // Positions past the end also append: position 9 in a menu of three items becomes 3.
        at = std::min<size_t>(position, items->size());
    } else {
        for (size_t i = 0; i < items->size(); ++i) {
            // Just this menu's own items are compared, without the submenu search that
            // CheckMenuItem makes for an id.
            if ((*items)[i].popup == 0 && (*items)[i].id == position) {
                at = i;
                break;
            }
        }
    }
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    ++morvane::legacy::Table().revision;
    return 1;
}

uint32_t CheckMenuItem(uintptr_t menu, uint32_t idOrPosition, uint32_t flags) {
    std::vector<MenuItem>* items = morvane::legacy::Find(menu);
    if (!items) return 0xFFFFFFFFu;
    MenuItem* item = nullptr;
    if (flags & kMenuByPosition) {
        if (idOrPosition < items->size()) item = &(*items)[idOrPosition];
    } else {
        item = morvane::legacy::FindCommand(menu, idOrPosition);
    }
    if (!item) return 0xFFFFFFFFu;
    // Read before the next line overwrites it, since the caller gets the old state.
    const uint32_t previous = item->checked ? kMenuChecked : 0;
    item->checked = (flags & kMenuChecked) != 0;
    ++morvane::legacy::Table().revision;
    return previous;
}

int CheckMenuRadioItem(uintptr_t menu, uint32_t first, uint32_t last, uint32_t check, uint32_t flags) {
    std::vector<MenuItem>* items = morvane::legacy::Find(menu);
    if (!items || first > last) return 0;
    bool found = false;
    if (flags & kMenuByPosition) {
        // A range running past the menu is cut at its end: first 1, last 9 and check 2 in a menu
        // of four items check item 2 and clear items 1 and 3.
        for (uint64_t p = first; p <= last && p < items->size(); ++p) {
            MenuItem& item = (*items)[p];
            item.checked = p == check;
            item.radio = true;
            if (p == check) found = true;
        }
    } else {
        // The first item of each id in the range, as CheckMenuItem finds it.
        std::vector<uint32_t> done;
        for (MenuItem* item : morvane::legacy::SearchOrder(menu)) {
            if (item->popup != 0 || item->id < first || item->id > last) continue;
            // A later item with an id already handled keeps its check and radio state.
            if (std::find(done.begin(), done.end(), item->id) != done.end()) continue;
            done.push_back(item->id);
            item->checked = item->id == check;
            item->radio = true;
            if (item->id == check) found = true;
        }
    }
    if (found) ++morvane::legacy::Table().revision;
    return found ? 1 : 0;
}
