#pragma once
// The map's pictures: ground tiles as 64 by 32 diamonds that join without
// seams, walls as blocks that fill their cell, and the things that stand on
// a cell (objects, overlays, the top layer, shadows) standing on the cell's
// lower corner, where the map drawing puts their bottom middle. What each
// graphic number shows is a table (ArtTable.h); each picture carries its
// file and id in the small font.

#include "ArtCanvas.h"
#include "ArtPalette.h"

class ArtMap {
public:
    static void Ground(ArtCanvas& c, int file, int id);
    static void Wall(ArtCanvas& c, int file, int id);
    static void Object(ArtCanvas& c, int file, int id);
    static void Overlay(ArtCanvas& c, int file, int id);
    static void Top(ArtCanvas& c, int file, int id);
    static void Shadow(ArtCanvas& c, int file, int id);
    // Frame k (0 to 11) of an animated object, 0 for graphic 20000.
    static void Animated(ArtCanvas& c, int file, int id);

    // A diamond of half-sizes (hw, hh) about (cx, cy), in pixel centres, so
    // that neighbours of the same size share no pixel and leave none out.
    static void Diamond(ArtCanvas& c, double cx, double cy, double hw, double hh, std::uint32_t colour);
    // A block standing on a diamond footprint whose lower corner is at
    // (cx, bottom): two side faces `height` tall and the top face.
    static void Block(ArtCanvas& c, double cx, int bottom, double hw, double hh, int height, const ArtTone& tone);
};
