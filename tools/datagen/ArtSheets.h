#pragma once
// The figures' bitmaps, laid out as the composer and the NPC drawing read
// them: the shared body sheets (a cell per gender, view, step and skin),
// the faces and the kind skins' overlays, every equipment bitmap at the
// place the composer draws it in its frame, the NPCs' frames, and the menus'
// portraits.

#include "ArtCanvas.h"
#include "ArtTable.h"

class ArtSheets {
public:
    static void Body(ArtCanvas& c, const ArtRow& row, int id);
    static void Faces(ArtCanvas& c, const ArtRow& row);
    static void Kinds(ArtCanvas& c, const ArtRow& row);
    static void Piece(ArtCanvas& c, int file, int id);
    static void Npc(ArtCanvas& c, int id);
    static void Artwork(ArtCanvas& c, int file, int id);
};
