#pragma once
// The player's gold as a server answer states it after a purchase: the
// inventory's gold row and the status panel's figure change together.

// Sets the gold held to `gold` in the inventory and the status panel and
// marks both for redrawing. A negative amount is held as 0.
void UpdateGold(int gold);
