#pragma once
// One row of a shop list. In the buy list the amount is the most pieces one
// purchase may take; in the shown sell list it is what the inventory holds;
// in the shown craft list the price holds the recipe's ingredient count.

struct ShopItem {
    int itemId = 0;
    int price = 0;
    int amount = 0;
};
