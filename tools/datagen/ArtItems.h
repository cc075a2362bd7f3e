#pragma once
// Items and icons as small pictures: coins, bread, a sword, armour, a key,
// potions, a shield, a spear, a lute and heaps of gold, each drawn to fill
// its ground or inventory picture; spell and skill symbols in a plain and a
// lit cell; the quest markers; and the spell effects' frames.

#include "ArtCanvas.h"

class ArtItems {
public:
    // Bitmap id of file 23: 2g + 101 on the ground, 2g + 102 in the inventory.
    static void Item(ArtCanvas& c, int file, int id);
    static void Icons(ArtCanvas& c, int file, int id);
    static void Marker(ArtCanvas& c, int file, int id);
    static void Effect(ArtCanvas& c, int file, int id, int cellWidth);
};
