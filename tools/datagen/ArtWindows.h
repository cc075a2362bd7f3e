#pragma once
// The windows and strips whose drawing takes more from their picture than a
// field: the hotkey window's slots and what its keys are, the instrument's
// keyboard of notes, plain and lit, the inventory's four buttons, the use
// notice's plate and badges, the light strip the status line and the clock
// write dark text on, the input box's field, the map of the town a document
// shows and the minimap's marks.

#include "ArtCanvas.h"

class ArtWindows {
public:
    static void HotkeyWindow(ArtCanvas& c, int file, int id);
    // The note grid: the window's plain keys (`lit` false, with the window
    // round them) or the sheet of lit ones.
    static void NoteGrid(ArtCanvas& c, int file, int id, bool lit);
    static void InventoryButtons(ArtCanvas& c);
    static void HudIcons(ArtCanvas& c);
    static void StatusStrip(ArtCanvas& c, int x, int y, int w, int h);
    static void InputBox(ArtCanvas& c, int file, int id);
    static void TownMap(ArtCanvas& c, int file, int id);
    static void DocumentFrame(ArtCanvas& c, int file, int id);
    static void MinimapTiles(ArtCanvas& c);
    // The hotkey window's key names on the HUD sheet, slot n at
    // (18n + 148, 91).
    static void KeyLabels(ArtCanvas& c);
};
