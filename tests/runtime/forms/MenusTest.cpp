/*
 * Exercises the menu calls through the handles they return, reading results back with MenuItems.
 * Handles and the revision counter outlast a single case, so each case takes the counter first and
 * checks how far it moved, not its value. Menus are built with InsertMenuA, then changed by
 * command or position.
 */
#include "runtime/forms/Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morvane::legacy::MenuItems;
using morvane::legacy::MenuRevision;

// Dereferences what MenuItems returns without a check, so the handle must name an existing menu.
std::vector<uint32_t> Ids(uintptr_t menu) {
    std::vector<uint32_t> ids;
    for (const auto& item : *MenuItems(menu)) ids.push_back(item.id);
    return ids;
}

// Menus live for the whole process, so each case makes its own.
TEST(Menus, SystemMenuIsMadeOnceAndInsertsByCommandOrPosition) {
    const uintptr_t system = GetSystemMenu(nullptr, 0);
    EXPECT_EQ(GetSystemMenu(nullptr, 1), system);
    EXPECT_EQ(CreatePopupMenu(), system + 1);
    EXPECT_EQ(Ids(system), (std::vector<uint32_t>{61728, 61456, 61440, 61472, 61488, 0, 61536}));
    EXPECT_EQ(MenuItems(system)->back().text, "&Close\tAlt+F4");

    const int revision = MenuRevision();
    // Command 61536 stands at index 6, so the new item takes index 6 and Close moves to 7.
    EXPECT_EQ(InsertMenuA(system, 61536, 0, 42, "Before close"), 1);
    EXPECT_EQ(Ids(system)[6], 42u);
    // Position 99 is past the end, so the separator is appended: 7 + 1 + 1 = 9 items. Its null
    // text reads back as an empty string.
    EXPECT_EQ(InsertMenuA(system, 99, kMenuByPosition | kMenuSeparator, 0, nullptr), 1);
    EXPECT_EQ(MenuItems(system)->size(), 9u);
    EXPECT_EQ(MenuItems(system)->back().text, "") << "appended separator";
    EXPECT_EQ(InsertMenuA(system, 12345, kMenuChecked, 43, "No such command: at the end"), 1);
    EXPECT_TRUE(MenuItems(system)->back().checked);
    EXPECT_EQ(InsertMenuA(0, 0, 0, 1, "x"), 0);
    EXPECT_EQ(InsertMenuA(system + 1000, 0, 0, 1, "x"), 0);
    // Three inserts succeeded; the two with bad handles must not count.
    EXPECT_EQ(MenuRevision(), revision + 3);
}

TEST(Menus, ChecksFindCommandsInsidePopUps) {
    const uintptr_t menu = CreatePopupMenu();
    const uintptr_t sub = CreatePopupMenu();
    InsertMenuA(sub, 0, kMenuByPosition, 100, "a");
    InsertMenuA(sub, 1, kMenuByPosition | kMenuChecked, 101, "b");
    InsertMenuA(sub, 2, kMenuByPosition, 103, "d");
    InsertMenuA(menu, 0, kMenuByPosition | kMenuPopup, sub, "Sub");
    InsertMenuA(menu, 1, kMenuByPosition, 200, "top");
    InsertMenuA(sub, 3, kMenuByPosition | kMenuPopup, menu, "loops back");  // must not hang

    const int revision = MenuRevision();
    // The answer is the state before the call: 101 was inserted checked, and flags of 0 then clear
    // it.
    EXPECT_EQ(CheckMenuItem(menu, 101, 0), kMenuChecked) << "found in the pop-up";
    EXPECT_FALSE((*MenuItems(sub))[1].checked);
    EXPECT_EQ(CheckMenuItem(menu, 1, kMenuByPosition | kMenuChecked), 0u);
    EXPECT_TRUE((*MenuItems(menu))[1].checked);
    EXPECT_EQ(CheckMenuItem(menu, 999, kMenuChecked), 0xFFFFFFFFu);
    EXPECT_EQ(CheckMenuItem(menu, 5, kMenuByPosition), 0xFFFFFFFFu);
    EXPECT_EQ(MenuRevision(), revision + 2) << "failed checks change no counter";

    EXPECT_EQ(CheckMenuRadioItem(menu, 100, 103, 102, 0), 0) << "102 exists nowhere";
    // The range 100 to 103 covers ids 100, 101 and 103, which sit in the pop-up. All three become
    // radio items, and the check goes to 103.
    EXPECT_EQ(CheckMenuRadioItem(menu, 100, 103, 103, 0), 1);
    const auto& items = *MenuItems(sub);
    EXPECT_FALSE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[2].checked);
    EXPECT_TRUE(items[0].radio && items[1].radio && items[2].radio);
    // Last position 9 lies beyond the final index 3 and is still accepted.
    EXPECT_EQ(CheckMenuRadioItem(sub, 0, 9, 1, kMenuByPosition), 1);
    EXPECT_TRUE((*MenuItems(sub))[1].checked);
    EXPECT_FALSE((*MenuItems(sub))[2].checked);
    EXPECT_EQ(CheckMenuRadioItem(sub, 3, 1, 2, kMenuByPosition), 0) << "first above last";
    EXPECT_EQ(CheckMenuRadioItem(0, 0, 1, 0, 0), 0);
}

}  // namespace
