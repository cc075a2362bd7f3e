#pragma once
// The interface's pictures: panels and windows with a bevelled frame round
// a field of their own colour, buttons that stand out and light up, the HUD
// round the map view with its panel buttons drawn in, the sheets the HUD
// cuts its bars and digits from, and the menus' labels as pixel text. The
// field colours are each bitmap's own (ArtWriter::BaseColour, CellColour),
// so that a test knows what lies where.

#include <cstdint>
#include <vector>

#include "ArtCanvas.h"
#include "ArtPalette.h"
#include "ArtTable.h"
#include "ArtWords.h"

class ArtUi {
public:
    // A raised panel: field, bevel, dark rim and, when large, a gold trim.
    static void Panel(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t field);
    // A sunken field (lists, slots) and a button, plain or lit.
    static void Well(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t field);
    static void Button(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t field, const char* label);

    static void Flat(ArtCanvas& c, const ArtRow& row, int id, std::uint32_t base);
    static void Sheet(ArtCanvas& c, const ArtRow& row, int id, std::uint32_t (*cell)(int, int, int));
    static void Regions(ArtCanvas& c, const ArtRow& row, int id, std::uint32_t (*cell)(int, int, int));

    static void HudBackground(ArtCanvas& c, int file, int id);
    static void TabButtons(ArtCanvas& c, int file, int id);
    static void HudSheet(ArtCanvas& c, int file, int id);
    static void LabelSheet(ArtCanvas& c, int file, int id);
    static void FormSheet(ArtCanvas& c, int file, int id);
    static void LabelledButtons(ArtCanvas& c, const ArtRow& row, int id);
    static void Backdrop(ArtCanvas& c, int file, int id);
    static void Intro(ArtCanvas& c, int file, int id);
    static void Cursor(ArtCanvas& c, int file, int id);
    static void Swings(ArtCanvas& c, int file, int id);
    static void Paperdoll(ArtCanvas& c, int file, int id);
    static void Emotes(ArtCanvas& c, const ArtRow& row, int id);
    static void StatusPanel(ArtCanvas& c, int file, int id);
    static void SlotIcons(ArtCanvas& c, int file, int id);
    static void PlayerMenu(ArtCanvas& c, int file, int id);

    // The words a bitmap carries, drawn over what lies there; the word whose
    // cell starts at (left, top), or none.
    static void Words(ArtCanvas& c, int file, int id);
    static const ArtWord* WordAt(int file, int id, int left, int top);
    // Every named cell of the folder: the words and the cut sheets' named
    // buttons.
    static std::vector<ArtWord> NamedCells();

private:
    // The wells under the form windows' text boxes, which the client draws
    // without a frame, and the swatches the hair colours are picked from.
    static void Fields(ArtCanvas& c, int file, int id);
};
