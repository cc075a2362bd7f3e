/*
 * Turns the rows of kArtRows into pictures, and those into graphics files and a text key. A
 * request by file and id finds its row, Picture gives it a fresh canvas, Draw hands that to the
 * drawing for the row's kind, and finishing steps for the row's key mode follow. The packed canvas
 * then goes into a PE file, or is read back for its colours or a single pixel. Nothing is cached,
 * so each query draws its picture again. Interface colours are hashed from file, id and cell
 * number, which makes them repeat from run to run without being stored.
 */
#include "ArtWriter.h"

#include <algorithm>

#include "ArtCanvas.h"
#include "ArtFigure.h"
#include "ArtItems.h"
#include "ArtMap.h"
#include "ArtPalette.h"
#include "ArtSheets.h"
#include "ArtUi.h"
#include "ArtWindows.h"
#include "tests/support/PeWriter.h"

namespace {

// The interface's colours: a muted tone each from a few that go together,
// moved a little per bitmap and cell, so that no two neighbours are alike.
// Channels stay within 0x38..0xD7: never black, never the pure white of the
// intro, never near the balloons' ink.
constexpr std::uint32_t kInterfaceTones[] = {
    0x5C6C8C, 0x4E7C78, 0x6C7C48, 0x8C7448, 0x946050, 0x7C587C,
    0x587894, 0x8C8C70, 0x6C5C4C, 0x4C6858, 0x98845C, 0x706C90,
};

// One hash supplies both choices: its top byte picks the tone, and the low five bits of each of
// the three lower bytes move one channel. These bits don't overlap, so the shift of a channel
// doesn't follow from the tone picked. Changing the mixing changes the colours of every cell and
// panel coloured through here.
std::uint32_t ColourOf(int file, int id, int salt) {
    // Id and salt are mixed before the file number joins in, so file and id play different parts
    // and swapping their values doesn't simply give the same hash. The unsigned arithmetic wraps
    // on purpose; signed products of this size would overflow, which is undefined.
    const std::uint32_t h =
        ArtCanvas::Mix(static_cast<std::uint32_t>(file) * 0x9E3779B1u ^
                       ArtCanvas::Mix(static_cast<std::uint32_t>(id) * 0x85EBCA6Bu + static_cast<std::uint32_t>(salt)));
    const std::uint32_t tone = kInterfaceTones[(h >> 24) % std::size(kInterfaceTones)];
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // The five bits give 0 to 31, so the shift runs from -16 to +15. With the tone 0x5C6C8C
        // and red bits of 0, red becomes 0x5C - 0x10 = 0x4C.
        const int jitter = static_cast<int>((h >> shift) & 0x1F) - 16;
        // The present tones have channels from 0x48 to 0x98, so after the shift they lie in 0x38
        // to 0xA7 and the clamp changes nothing. It keeps the promised range if a darker or
        // lighter tone is added to the table.
        const int c = std::clamp(static_cast<int>((tone >> shift) & 0xFF) + jitter, 0x38, 0xD7);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// A plain function that the sheet, strip and region drawings take as their source of cell colours.
// It goes through CellColour, so what they paint with is what a caller of that public method is
// told.
std::uint32_t Cell(int file, int id, int cell) { return ArtWriter::CellColour(file, id, cell); }

// Picks the drawing by the row's kind alone. There is no default: a kind without a case leaves the
// canvas as it was constructed, so a new ArtKind needs a case here and another in KindName.
// Drawings called without the id, such as Faces, Kinds or InventoryButtons, aren't told which id
// of the row they draw, so a row that spans several ids can't ask them for different pictures.
void Draw(ArtCanvas& c, const ArtRow& row, int id) {
    switch (row.kind) {
        case ArtKind::Flat:
            ArtUi::Flat(c, row, id, ArtWriter::BaseColour(row.file, id));
            break;
        case ArtKind::Sheet:
        case ArtKind::Cells:
            ArtUi::Sheet(c, row, id, Cell);
            break;
        case ArtKind::Strip:
            // Strips of file 24 are effects, drawn with frames cellWidth wide; a strip in another
            // file is treated like a sheet and takes its colours from Cell.
            if (row.file == 24)
                ArtItems::Effect(c, row.file, id, row.cellWidth);
            else
                ArtUi::Sheet(c, row, id, Cell);
            break;
        case ArtKind::Regions:
            ArtUi::Regions(c, row, id, Cell);
            break;
        case ArtKind::Hud:
            ArtUi::HudBackground(c, row.file, id);
            break;
        case ArtKind::TabButtons:
            ArtUi::TabButtons(c, row.file, id);
            break;
        case ArtKind::HudSheet:
            ArtUi::HudSheet(c, row.file, id);
            break;
        case ArtKind::Labels:
            ArtUi::LabelSheet(c, row.file, id);
            break;
        case ArtKind::FormSheet:
            ArtUi::FormSheet(c, row.file, id);
            break;
        case ArtKind::Buttons:
            ArtUi::LabelledButtons(c, row, id);
            break;
        case ArtKind::Backdrop:
            ArtUi::Backdrop(c, row.file, id);
            break;
        case ArtKind::Intro:
            ArtUi::Intro(c, row.file, id);
            break;
        case ArtKind::Artwork:
            ArtSheets::Artwork(c, row.file, id);
            break;
        case ArtKind::Cursor:
            ArtUi::Cursor(c, row.file, id);
            break;
        case ArtKind::Swings:
            ArtUi::Swings(c, row.file, id);
            break;
        case ArtKind::Paperdoll:
            ArtUi::Paperdoll(c, row.file, id);
            break;
        case ArtKind::Emotes:
            ArtUi::Emotes(c, row, id);
            break;
        case ArtKind::StatusPanel:
            ArtUi::StatusPanel(c, row.file, id);
            break;
        case ArtKind::Menu:
            ArtUi::PlayerMenu(c, row.file, id);
            break;
        case ArtKind::SlotIcons:
            ArtUi::SlotIcons(c, row.file, id);
            break;
        case ArtKind::HotkeyWindow:
            ArtWindows::HotkeyWindow(c, row.file, id);
            break;
        case ArtKind::NoteGrid:
        case ArtKind::NoteCells:
            // Both note kinds share one drawing; the comparison yields the `lit` argument, true
            // for NoteCells and false for NoteGrid.
            ArtWindows::NoteGrid(c, row.file, id, row.kind == ArtKind::NoteCells);
            break;
        case ArtKind::InventoryButtons:
            ArtWindows::InventoryButtons(c);
            break;
        case ArtKind::HudIcons:
            ArtWindows::HudIcons(c);
            break;
        case ArtKind::StatusStrip:
            ArtWindows::StatusStrip(c, 0, 0, row.width, row.height);
            break;
        case ArtKind::InputBox:
            ArtWindows::InputBox(c, row.file, id);
            break;
        case ArtKind::DocumentMap:
            ArtWindows::TownMap(c, row.file, id);
            break;
        case ArtKind::DocumentFrame:
            ArtWindows::DocumentFrame(c, row.file, id);
            break;
        case ArtKind::MinimapTiles:
            ArtWindows::MinimapTiles(c);
            break;
        case ArtKind::Ground:
            ArtMap::Ground(c, row.file, id);
            break;
        case ArtKind::Wall:
            ArtMap::Wall(c, row.file, id);
            break;
        case ArtKind::Object:
            ArtMap::Object(c, row.file, id);
            break;
        case ArtKind::Overlay:
            ArtMap::Overlay(c, row.file, id);
            break;
        case ArtKind::Top:
            ArtMap::Top(c, row.file, id);
            break;
        case ArtKind::Shadow:
            ArtMap::Shadow(c, row.file, id);
            break;
        case ArtKind::Animated:
            ArtMap::Animated(c, row.file, id);
            break;
        case ArtKind::Body:
            ArtSheets::Body(c, row, id);
            break;
        case ArtKind::Faces:
            ArtSheets::Faces(c, row);
            break;
        case ArtKind::Kinds:
            ArtSheets::Kinds(c, row);
            break;
        case ArtKind::Piece:
            ArtSheets::Piece(c, row.file, id);
            break;
        case ArtKind::Npc:
            ArtSheets::Npc(c, id);
            break;
        case ArtKind::Item:
            ArtItems::Item(c, row.file, id);
            break;
        case ArtKind::Icons:
            ArtItems::Icons(c, row.file, id);
            break;
        case ArtKind::Marker:
            ArtItems::Marker(c, row.file, id);
            break;
    }
}

// A keyed picture shows its key colour where nothing was drawn; a lone
// undrawn pixel walled in on all eight sides is a pinhole, which would let
// the map show through the middle of a figure: it takes the outline's ink.
void FillPinholes(ArtCanvas& c) {
    // Holes are collected first and filled after the scan, so each test sees the drawing as it was
    // made. The loops leave out the outermost pixels, which lack eight neighbours; a canvas
    // narrower or lower than three pixels therefore has no holes to fill.
    std::vector<std::pair<int, int>> holes;
    for (int y = 1; y + 1 < c.Height(); ++y)
        for (int x = 1; x + 1 < c.Width(); ++x) {
            if (c.At(x, y) != ArtCanvas::kNone) continue;
            // Diagonal neighbours count too. A gap of two touching pixels stays open, since each
            // finds the other undrawn; only single pixels are closed, and wider openings in a
            // figure are kept.
            bool walled = true;
            for (int dy = -1; dy <= 1 && walled; ++dy)
                for (int dx = -1; dx <= 1 && walled; ++dx)
                    walled = (dx == 0 && dy == 0) || c.At(x + dx, y + dy) != ArtCanvas::kNone;
            if (walled) holes.emplace_back(x, y);
        }
    for (auto [x, y] : holes) c.Set(x, y, art::kOutline);
}

// The one path by which pictures are made here, shared by the files, the single bitmap and the
// colour and pixel queries, so a query reports the finished picture and not the raw drawing.
ArtCanvas Picture(const ArtRow& row, int id) {
    ArtCanvas c(row.width, row.height);
    Draw(c, row, id);
    // The finishing steps have to follow Draw: pinholes can only be told once the figure is
    // complete, and the key pixel is set last so that the drawing can't paint over it. It replaces
    // whatever was drawn at keyX, keyY. Pinholes are filled only for the Black and Cutout modes.
    if (row.key == ArtKey::Black || row.key == ArtKey::Cutout) FillPinholes(c);
    // An opaque picture shows black where nothing was drawn; a keyed one
    // leaves it out. The one keying pixel carries the key colour.
    if (row.key == ArtKey::Pixel) c.Set(row.keyX, row.keyY, 0xFF00FF);
    return c;
}

// The phrase for a kind in the key's lines. A kind without a case falls through to the empty
// string, which leaves a gap in its line and nothing worse.
const char* KindName(ArtKind kind) {
    switch (kind) {
        case ArtKind::Flat:
            return "panel";
        case ArtKind::Sheet:
            return "sheet of cells";
        case ArtKind::Cells:
            return "numbered cells";
        case ArtKind::Strip:
            return "numbered frames";
        case ArtKind::Regions:
            return "cut sheet";
        case ArtKind::Hud:
            return "HUD background with the plain panel buttons";
        case ArtKind::TabButtons:
            return "panel buttons, plain and lit";
        case ArtKind::HudSheet:
            return "bars' strip (also the status line's back), bars, damage digits, miss label, hotkey key names";
        case ArtKind::Labels:
            return "account form labels";
        case ArtKind::FormSheet:
            return "sign-up and recovery pieces";
        case ArtKind::Buttons:
            return "named buttons, plain and lit";
        case ArtKind::Backdrop:
            return "landscape";
        case ArtKind::Intro:
            return "title over the town";
        case ArtKind::Artwork:
            return "portrait";
        case ArtKind::Cursor:
            return "cell highlights";
        case ArtKind::Swings:
            return "weapon swings";
        case ArtKind::Paperdoll:
            return "paperdoll with its slots";
        case ArtKind::Emotes:
            return "emote bubbles";
        case ArtKind::StatusPanel:
            return "status panel with its names";
        case ArtKind::Menu:
            return "player menu with its entries";
        case ArtKind::SlotIcons:
            return "gender cells, page arrows, markers, the gender toggle and the slot badges";
        case ArtKind::HotkeyWindow:
            return "hotkey window: sixteen slots, top row F1-F8, lower row Shift or Alt with them";
        case ArtKind::NoteGrid:
            return "instrument window: three octaves of plain note keys";
        case ArtKind::NoteCells:
            return "lit note keys";
        case ArtKind::InventoryButtons:
            return "inventory buttons: page, sort, drop, destroy, plain and lit";
        case ArtKind::HudIcons:
            return "use notice plate, badge plate, badges 1-3";
        case ArtKind::StatusStrip:
            return "light strip for dark text";
        case ArtKind::InputBox:
            return "input box with its field";
        case ArtKind::DocumentMap:
            return "map of the town";
        case ArtKind::DocumentFrame:
            return "document window with its view, pan arrows beside it";
        case ArtKind::MinimapTiles:
            return "minimap edges and marks: you white, others blue, fighters red, quest folk yellow";
        case ArtKind::Ground:
            return "ground tile";
        case ArtKind::Wall:
            return "wall block";
        case ArtKind::Object:
            return "map object";
        case ArtKind::Overlay:
            return "overlay";
        case ArtKind::Top:
            return "top layer";
        case ArtKind::Shadow:
            return "shadow";
        case ArtKind::Animated:
            return "animated object frame";
        case ArtKind::Body:
            return "body sheet";
        case ArtKind::Faces:
            return "emote faces";
        case ArtKind::Kinds:
            return "wings and tail";
        case ArtKind::Piece:
            return "equipment piece";
        case ArtKind::Npc:
            return "NPC frame";
        case ArtKind::Item:
            return "item picture";
        case ArtKind::Icons:
            return "spell and skill icon";
        case ArtKind::Marker:
            return "quest marker";
    }
    return "";
}

// What the graphic numbers of a row show, for the key.
const char* Subjects(const ArtRow& row) {
    // The text is fixed and not derived from the drawings, so a change to what a graphic number
    // shows has to be carried over here by hand. The formula at the front leads from graphic to
    // bitmap id: with g+100, ground graphic 2, the cobbles, is id 102. Items take two ids each, so
    // graphic 1, where g is 0, has 101 on the ground and 102 in the inventory.
    switch (row.kind) {
        case ArtKind::Ground:
            return ": g+100, 1 grass, 2 cobbles, 3 road, 4 sand, 5 forest floor, 6 path, 7 warp, 8 water, 9 meadow, 10 "
                   "flagstones, 11 on again";
        case ArtKind::Wall:
            return ": g+100, 1 brick, 2 stone, 3 door shut, 4 door open, 5 hedge, 6 palisade, 7 house under a roof, 8 "
                   "brick with windows, 9 on again";
        case ArtKind::Object:
            return ": g+100, 1 barrel, 2 crate, 3 stool, 4 chest, 5 tree, 6 signpost, 7 well, 8 hut, 9 warp stones, 10 "
                   "notice board, 11 jukebox, 12 locker, 13 bush, 14 lamp, 15 training post, 16 flowers, 17 open chest";
        case ArtKind::Overlay:
            return ": g+100, 1 sign, 2 flowers, 3 bush, 4 lamp, 5 barrel, 6 post, 7 crate, 8 warp stones";
        case ArtKind::Top:
            return ": g+100, 1 awning, 2 crown of leaves, 3 eave, 4 garland, 5 on again";
        case ArtKind::Npc:
            return ": 40g+61.., 1 guard, 2 merchant, 3 wolf, 4 training dummy, 5 townsman";
        case ArtKind::Icons:
            return ": g+100, 1 heal, 2 fire bolt, 3 stone skin, 4 ballad, then bolt, drop, star, eye";
        case ArtKind::Item:
            return ": 2g+101 ground, 2g+102 inventory of graphic g+1: 1 gold, 2 bread, 3 sword, 4 armour, 5 key, 6 "
                   "healing potion, 7 mana potion, 8 shield, 9 spear, 10 lute, 11 folded map, 12 sack; 369.. gold "
                   "heaps";
        // Two consecutive files share a kind, starting at file 9: 9 and 10 are hair, 13 gives (13
        // - 9) / 2 = 2, armour, and 19 and 20 are shields. The clamp keeps a file outside that
        // range from reading past the array. The array is local, but the returned pointer is to a
        // string literal, which outlives the call.
        case ArtKind::Piece: {
            constexpr const char* kKinds[6] = {": hair", ": boots", ": armour", ": hats", ": weapons", ": shields"};
            return kKinds[std::clamp((row.file - 9) / 2, 0, 5)];
        }
        default:
            return "";
    }
}

}  // namespace

// Salt 0 is kept for the bitmap as a whole; the cells use 1 to 12, so a panel's ground and its
// cells are hashed from different input.
std::uint32_t ArtWriter::BaseColour(int file, int id) { return ColourOf(file, id, 0); }

// Cell 0 has salt 1, cell 11 has salt 12 and cell 12 is back at salt 1. Cells twelve apart in one
// bitmap thus have exactly the same colour, and a colour can't tell them apart.
std::uint32_t ArtWriter::CellColour(int file, int id, int cell) { return ColourOf(file, id, cell % 12 + 1); }

std::uint32_t ArtWriter::HairColour(int style, int colour) { return ArtFigure::HairColour(style, colour); }

// Gives the same packed bytes that GraphicsFile adds for this row and id. The id isn't checked
// against the row's range; it is the caller's part to pass one that belongs to it.
std::vector<std::uint8_t> ArtWriter::Bitmap(const ArtRow& row, int id) { return Picture(row, id).Packed(); }

namespace {

// Builds one graphics file from all rows with its number, in table order and with ids rising
// within a row. Rows of one file must not overlap: an id covered twice would be added twice here,
// while ColoursOf and PixelOf look only at the first row that matches. A number without rows isn't
// an error; the writer is then asked for a file to which no bitmap was added.
std::vector<std::uint8_t> File(int file, bool themed) {
    morvane::test::PeWriter pe;
    for (const ArtRow& row : kArtRows) {
        if (row.file != file) continue;
        for (int id = row.firstId; id <= row.lastId; ++id) {
            ArtCanvas c = Picture(row, id);
            if (themed)
                for (int y = 0; y < c.Height(); ++y)
                    for (int x = 0; x < c.Width(); ++x) {
                        const std::uint32_t p = c.At(x, y);
                        // Swaps red and blue and leaves green, so 0x5C6C8C becomes 0x8C6C5C. Black
                        // and the key colour 0xFF00FF have equal red and blue and come through
                        // unchanged, so keying works as in the plain file. Greys stay the same as
                        // well and can't show which of the two files is in use.
                        c.Set(x, y, (p & 0x00FF00) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF));
                    }
            // Resource ids are 16 bits wide, so a row's ids must stay at or below 65535; the cast
            // would silently wrap a larger one onto another id.
            pe.AddBitmap(static_cast<std::uint16_t>(id), c.Packed());
        }
    }
    return pe.Write();
}

}  // namespace

std::vector<std::uint8_t> ArtWriter::GraphicsFile(int file) { return File(file, false); }

std::vector<std::uint8_t> ArtWriter::ThemeGraphicsFile(int file) { return File(file, true); }

// Colours are those of the plain file, before the theme's swap. An empty result means either that
// no row covers the id or that its picture holds nothing but 0.
std::vector<std::uint32_t> ArtWriter::ColoursOf(int file, int id) {
    for (const ArtRow& row : kArtRows)
        if (row.file == file && id >= row.firstId && id <= row.lastId) {
            std::vector<std::uint32_t> colours = Picture(row, id).Colours();
            // Zero is taken out because it is black, which is also what undrawn ground shows as,
            // and so says nothing about what was drawn. Colours(file) leaves it out for the same
            // reason.
            colours.erase(std::remove(colours.begin(), colours.end(), 0u), colours.end());
            return colours;
        }
    return {};
}

// Draws the whole picture for a single pixel, so a loop over many pixels is costly. The 0 returned
// for an id no row covers looks the same as a black pixel.
std::uint32_t ArtWriter::PixelOf(int file, int id, int x, int y) {
    for (const ArtRow& row : kArtRows)
        if (row.file == file && id >= row.firstId && id <= row.lastId) return Picture(row, id).At(x, y);
    return 0;
}

// Gathers each colour of the file once, in the order of first appearance. The search through the
// list is linear, and each picture of the file is drawn for it, so the call gets slow for a file
// with many ids and colours.
std::vector<std::uint32_t> ArtWriter::Colours(int file) {
    std::vector<std::uint32_t> colours;
    for (const ArtRow& row : kArtRows) {
        if (row.file != file) continue;
        for (int id = row.firstId; id <= row.lastId; ++id)
            for (std::uint32_t c : Picture(row, id).Colours())
                if (c != 0 && std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    return colours;
}

// Writes two parts, each under a line starting with "#": one line per row of the table, then one
// per named cell. The rows come straight from the table without drawing anything.
std::string ArtWriter::Key() {
    std::string out = "# The synthetic graphics files: file, ids, size, what they show.\n";
    for (const ArtRow& row : kArtRows) {
        out += std::to_string(row.file) + " " + std::to_string(row.firstId);
        if (row.lastId != row.firstId) out += "-" + std::to_string(row.lastId);
        out += " " + std::to_string(row.width) + "x" + std::to_string(row.height) + " " + KindName(row.kind) +
               Subjects(row) + "\n";
    }
    out += "# The words on buttons, menu entries and field labels: file id left,top-right,bottom word.\n";
    // The word comes last because it may hold spaces. The entry for the lit account button, for
    // example, is written as "1 113 180,0-359,39 CREATE ACCOUNT (lit)", with right and bottom
    // exclusive as in the table.
    for (const ArtWord& w : ArtUi::NamedCells()) {
        out += std::to_string(w.file) + " " + std::to_string(w.id) + " " + std::to_string(w.left) + "," +
               std::to_string(w.top) + "-" + std::to_string(w.right) + "," + std::to_string(w.bottom) + " " + w.word;
        // Both lit looks, button and menu entry, get the mark; without it the two cells of a pair
        // would differ only in their coordinates.
        out += w.look == WordLook::Lit || w.look == WordLook::LitEntry ? " (lit)\n" : "\n";
    }
    return out;
}
