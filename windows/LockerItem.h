#pragma once
// One stack kept in the locker: the item, how many, the steps its changed
// amount stays highlighted, and whether the last deposit answer still named
// it.

struct LockerItem {
    int itemId = 0;
    int amount = 0;
    int countdown = 0;       // 0..3 steps of highlight after a change
    unsigned char seen = 1;  // cleared before a deposit answer, set by each record it holds
};
