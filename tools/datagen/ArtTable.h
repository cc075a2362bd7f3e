#pragma once
// Which bitmaps the synthetic graphics files hold, one row a run of
// resource ids of one size and kind of picture; the comments say what each
// graphic number shows. A later feature that draws another bitmap adds its
// row here, and its drawing where the kind is new.
//
// A row whose size is marked "guess" has no size fixed by the game's
// drawing code yet: it was picked to look plausible and may be corrected.

#include <cstdint>

enum class ArtKind : std::uint8_t {
    // The interface (ArtUi): panels and windows, sheets of buttons and
    // cells, sheets cut into regions, and the pieces with a look of their own.
    Flat,        // a panel: its own colour in a bevelled frame, the id in a corner
    Sheet,       // cells of cellWidth by cellHeight as buttons, neighbours never alike
    Cells,       // a sheet whose every cell shows its column over its row
    Strip,       // animation frames, each carrying its number
    Regions,     // boxes of their own colour and number at the places the drawing cuts
    Hud,         // the frame round the map view, with the panel buttons drawn in
    TabButtons,  // the panel buttons, plain and lit, each with its name
    HudSheet,    // the bars, the damage digits and the miss label
    Labels,      // the account forms' field labels as pixel text
    FormSheet,   // the sign-up and recovery forms' pieces
    Buttons,     // a sheet of buttons with their names (ArtWords), black where none lies
    Backdrop,    // a menu background: a landscape
    Intro,       // the intro picture: the name over the town
    Artwork,     // a framed portrait of a figure
    Cursor,      // the cell highlights: outlined diamonds
    Swings,      // a weapon's swing, an arc per facing
    Paperdoll,   // the paperdoll's two frames, each slot a named well
    Emotes,      // emote bubbles, each with its sign
    StatusPanel, // the status panel's back with a name by each value
    Menu,        // the player menu: its shadow, its lit entries and its picture with the entries
    SlotIcons,   // the menus' small pieces: the gender cells, the arrows and markers, the slot badges
    // The windows and strips of ArtWindows.
    HotkeyWindow,     // the hotkey window: sixteen slots in two blocks, what the keys are
    NoteGrid,         // the instrument window with its 36 plain note keys
    NoteCells,        // the instrument's lit note keys, a cell each
    InventoryButtons, // page, sort, drop, destroy, plain and lit
    HudIcons,         // the use notice's plate, the badge plate, badges 1 to 3
    StatusStrip,      // a light strip for dark text: the clock's back
    InputBox,         // the input box with the field its name is typed in
    DocumentMap,      // a document: the map of the town
    DocumentFrame,    // the document window round its view, and its pan arrows
    MinimapTiles,     // the minimap's and the full map's edges and marks
    // The map (ArtMap): each graphic number a thing of its own.
    Ground,      // a 64 by 32 diamond: grass, cobbles, road, sand, forest floor, path, warp, water, ...
    Wall,        // a block filling its cell: brick, stone, door shut, door open, hedge, palisade, a house, ...
    Object,      // standing on its cell: barrel, crate, stool, chest, tree, signpost, well, hut, warp, ...
    Overlay,     // the mask layer: a sign, flowers, a bush, a lamp, ...
    Top,         // 64 pixels over the cell: an awning, a crown of leaves, an eave, a garland
    Shadow,      // a soft shadow
    Animated,    // twelve frames of a campfire (20000) or a fountain (20001)
    // Figures (ArtFigure).
    Body,        // a shared body sheet: the bare figure per gender, view, skin and pose
    Faces,       // the emote faces, a strip per gender and skin
    Kinds,       // the kind skins' wings and tail
    Piece,       // an equipment bitmap: hair, boots, armour, hat, weapon or shield (by file)
    Npc,         // an NPC frame: guard, merchant, wolf, training dummy, townsman (by graphic)
    // Items and icons (ArtItems).
    Item,        // an item's ground or inventory picture
    Icons,       // spell and skill icons: plain and lit cells
    Marker,      // a quest marker
};

enum class ArtKey : std::uint8_t {
    None,    // drawn opaque: any colour may show
    Black,   // black is transparent: no black pixel anywhere in the figure
    Pixel,   // the colour of pixel (keyX, keyY) is transparent: only that pixel has it
    Cutout,  // black is transparent and surrounds the drawn piece
};

// One box of a Regions bitmap: (left, top)-(right, bottom), right and
// bottom exclusive, and the number it shows where it has room (none when
// negative, for the backs that text is drawn over). A box with a label is
// a button with that name, lit when `lit`.
struct ArtRegion {
    int left, top, right, bottom, number;
    const char* label = nullptr;
    bool lit = false;
};

struct ArtRow {
    int file;
    int firstId;
    int lastId;
    int width;
    int height;
    ArtKind kind;
    int cellWidth;
    int cellHeight;
    ArtKey key;
    int keyX;
    int keyY;
    const ArtRegion* regions = nullptr;
    int regionCount = 0;
};

constexpr ArtRow Flat(int file, int first, int last, int w, int h, ArtKey key = ArtKey::None) {
    return {file, first, last, w, h, ArtKind::Flat, 0, 0, key, 0, 0};
}
constexpr ArtRow Sheet(int file, int first, int last, int w, int h, int cw, int ch, ArtKey key = ArtKey::None) {
    return {file, first, last, w, h, ArtKind::Sheet, cw, ch, key, 0, 0};
}
constexpr ArtRow Strip(int file, int first, int last, int w, int h, int cw, int ch, ArtKey key = ArtKey::None) {
    return {file, first, last, w, h, ArtKind::Strip, cw, ch, key, 0, 0};
}
constexpr ArtRow Cells(int file, int first, int last, int w, int h, int cw, int ch) {
    return {file, first, last, w, h, ArtKind::Cells, cw, ch, ArtKey::Black, 0, 0};
}
// A picture of its own kind, keyed on black unless given.
constexpr ArtRow Drawn(ArtKind kind, int file, int first, int last, int w, int h, ArtKey key = ArtKey::Black) {
    return {file, first, last, w, h, kind, 0, 0, key, 0, 0};
}
// A sheet of cw by ch cells of its own kind.
constexpr ArtRow DrawnSheet(ArtKind kind, int file, int first, int last, int w, int h, int cw, int ch,
                            ArtKey key = ArtKey::Black) {
    return {file, first, last, w, h, kind, cw, ch, key, 0, 0};
}
// An equipment bitmap: black round the piece, which the composer leaves out.
constexpr ArtRow Piece(int file, int first, int last, int w, int h) {
    return {file, first, last, w, h, ArtKind::Piece, 0, 0, ArtKey::Cutout, 0, 0};
}
template <int N>
constexpr ArtRow Regions(int file, int id, int w, int h, const ArtRegion (&boxes)[N]) {
    return {file, id, id, w, h, ArtKind::Regions, 0, 0, ArtKey::Black, 0, 0, boxes, N};
}
constexpr ArtRow PixelKeyed(ArtRow row, int x, int y) {
    row.key = ArtKey::Pixel;
    row.keyX = x;
    row.keyY = y;
    return row;
}

// A Regions bitmap that is drawn opaque.
constexpr ArtRow Opaque(ArtRow row) {
    row.key = ArtKey::None;
    return row;
}

constexpr ArtKey kBlack = ArtKey::Black;

// clang-format off
// The player list and party panels' backs: one plain box, without the id in
// its middle, where the rows' text would cross it.
inline constexpr ArtRegion kListPanelRegions[] = {
    {0, 0, 485, 119, -1},
};
// The overlays' sheets, cut where the pop-up and the boss bars take their
// pieces.
inline constexpr ArtRegion kElementIconRegions[] = {
    {0, 0, 184, 38, -1},    // pop-up frame
    {0, 39, 14, 56, 0},     // weakness icons 0 to 6
    {15, 39, 29, 56, 1},
    {30, 39, 44, 56, 2},
    {45, 39, 59, 56, 3},
    {60, 39, 74, 56, 4},
    {75, 39, 89, 56, 5},
    {90, 39, 104, 56, 6},
    {128, 38, 135, 47, 1},  // element icons 1 to 6
    {136, 38, 143, 47, 2},
    {144, 38, 151, 47, 3},
    {152, 38, 159, 47, 4},
    {160, 38, 167, 47, 5},
    {168, 38, 175, 47, 6},
};
inline constexpr ArtRegion kPopupIconRegions[] = {
    {0, 0, 206, 5, -1},     // boss bar strip
    {207, 0, 216, 9, 0},    // rank icon, blink phases 0 and 1
    {216, 0, 225, 9, 1},
    {0, 7, 200, 9, 0},      // health lines: high, middle, low, unknown
    {0, 10, 200, 12, 1},
    {0, 13, 200, 15, 2},
    {0, 16, 200, 18, 3},
};

// The book: a page for its list beside the scroll column, a page for its
// information lines, and black round them, which the window shows as it is.
inline constexpr ArtRegion kBookRegions[] = {
    {14, 28, 186, 276, -1},   // the list's page
    {212, 28, 392, 236, -1},  // the information lines' page
};
// The barber window: the window with its ten colour swatches, numbered,
// then beside it the page-arrow plate, the two arrows and the bald button
// plain and hovered.
inline constexpr ArtRegion kBarberRegions[] = {
    {0, 0, 425, 193, -1},
    {47, 122, 65, 144, 0},  {69, 122, 87, 144, 1},  {91, 122, 109, 144, 2},  {113, 122, 131, 144, 3},
    {135, 122, 153, 144, 4}, {157, 122, 175, 144, 5}, {179, 122, 197, 144, 6}, {201, 122, 219, 144, 7},
    {223, 122, 241, 144, 8}, {245, 122, 263, 144, 9},
    {426, 0, 441, 91, -1},
    {426, 96, 431, 101, -1},
    {432, 96, 436, 101, -1},
    {426, 103, 436, 119, -1},
    {426, 120, 436, 136, -1},
};
// The shop window: the title band, the list's rows, the scroll column and
// the buttons' band over the window's back.
inline constexpr ArtRegion kShopWindowRegions[] = {
    {10, 8, 274, 32, -1},    // title band
    {16, 44, 250, 244, -1},  // list rows
    {252, 44, 268, 244, -1}, // scroll column
    {40, 250, 244, 282, -1}, // buttons' band
};
// The crafting window's sheet, cut where its drawing takes the pieces.
inline constexpr ArtRegion kCrafterRegions[] = {
    {0, 0, 290, 260, -1},     // the tall window; the short one is its top
    {0, 260, 290, 290, -1},   // the short window's bottom strip
    {290, 0, 367, 70, -1},    // slot box
    {294, 74, 365, 138, -1},  // slot frame
    {294, 144, 365, 208, -1}, // slot frame, hovered
    {300, 80, 312, 99, -1},   // three-slot connector
    {291, 214, 343, 225, -1}, // one-slot connector
    {291, 225, 302, 236, -1}, // arrows
    {302, 225, 313, 236, -1},
    {314, 225, 324, 236, -1}, // missing mark
    {330, 224, 363, 250, -1}, // three-slot connectors
    {330, 250, 363, 276, -1},
    {292, 237, 329, 277, -1}, // four-slot connector
};
// The trade window: the two name bars, the two lists with their scroll
// columns and the strip under the buttons.
inline constexpr ArtRegion kTradeRegions[] = {
    {0, 0, 545, 290, -1},     // frame
    {10, 10, 268, 34, -1},    // partner name bar
    {276, 10, 534, 34, -1},   // own name bar
    {14, 42, 250, 246, -1},   // partner list
    {280, 42, 516, 246, -1},  // own list
    {252, 44, 268, 244, -1},  // partner scroll column
    {518, 44, 534, 244, -1},  // own scroll column
    {350, 250, 542, 284, -1}, // button strip
};

// The control sheet: one framed box under all, as the panels cut their
// pieces anywhere in it, then the guild window's row icons, each numbered,
// in the cells its menus cut (31 apart, 32 wide, so neighbours share an edge).
inline constexpr ArtRegion kControlSheetRegions[] = {
    {0, 0, 323, 478, -1},
    {0, 322, 32, 353, 9},
    {31, 322, 63, 353, 10},
    {62, 322, 94, 353, 11},
    {93, 322, 125, 353, 12},
    {124, 322, 156, 353, 13},
    {155, 322, 187, 353, 14},
    {186, 322, 218, 353, 15},
    {217, 322, 249, 353, 16},
    {248, 322, 280, 353, 17},
    {0, 353, 32, 384, 18},
    {31, 353, 63, 384, 19},
    {62, 353, 94, 384, 20},
    {93, 353, 125, 384, 21},
    {124, 353, 156, 384, 22},
    {155, 353, 187, 384, 23},
    {186, 353, 218, 384, 24},
    {217, 353, 249, 384, 25},
    {248, 353, 280, 384, 26},
    // The friend and ignore lists' buttons under the HUD's corner, plain
    // then lit.
    {0, 259, 17, 275, -1, "F"},
    {17, 259, 34, 275, -1, "X"},
    {0, 275, 17, 291, -1, "F", true},
    {17, 275, 34, 291, -1, "X", true},
};

inline constexpr ArtRow kArtRows[] = {
    // File 1: intro, menu screens and the in-game boxes.
    Drawn(ArtKind::Intro, 1, 101, 101, 358, 187, ArtKey::None),  // intro picture: the part the intro draws
    Flat(1, 102, 102, 320, 159),                    // lower panel
    Drawn(ArtKind::FormSheet, 1, 104, 104, 243, 136),  // form sheet: the recovery and code labels, a rule, a field, the pointer
    Flat(1, 111, 111, 276, 123),                    // slot frame
    Drawn(ArtKind::Labels, 1, 112, 112, 149, 115),  // label sheet: the account forms' field labels and the @ button
    DrawnSheet(ArtKind::Buttons, 1, 113, 113, 360, 160, 180, 40),  // main-menu buttons
    DrawnSheet(ArtKind::Buttons, 1, 114, 114, 240, 200, 120, 40),  // wide buttons
    DrawnSheet(ArtKind::Buttons, 1, 115, 115, 182, 290, 91, 29),  // small buttons, also the in-game button sheet
    Flat(1, 118, 118, 290, 157),                    // menu message box
    Flat(1, 119, 119, 260, 12),                     // progress bar
    Flat(1, 120, 121, 465, 257),                    // form window backgrounds
    Drawn(ArtKind::SlotIcons, 1, 122, 122, 460, 57),  // slot icons: gender cells, arrows, markers, badges
    Flat(1, 123, 123, 290, 125),                    // in-game message box
    DrawnSheet(ArtKind::Buttons, 1, 124, 124, 51, 106, 51, 53),  // corner back button
    Flat(1, 125, 125, 290, 189),                    // in-game text box
    Drawn(ArtKind::Backdrop, 1, 130, 136, 640, 480, ArtKey::None),  // menu backgrounds: a landscape each
    Flat(1, 140, 140, 360, 240),                    // text window
    Drawn(ArtKind::Artwork, 1, 141, 144, 182, 240),  // main-menu artwork: guess
    Drawn(ArtKind::Artwork, 1, 161, 168, 182, 240),  // character artwork: guess
    Flat(1, 200, 200, 320, 159),                    // lower panel of the letter pad
    Flat(1, 201, 201, 320, 259),                    // upper panel of the letter pad
    DrawnSheet(ArtKind::Buttons, 1, 202, 202, 253, 119, 22, 20, ArtKey::None),  // letter-pad keys, lit, and the message sign

    // File 2: bottom panel, HUD, windows and edit boxes.
    Drawn(ArtKind::Hud, 2, 101, 101, 640, 480, ArtKey::None),  // HUD background, with the plain panel buttons
    Flat(2, 102, 119, 64, 32),                      // edit-box pictures and small pieces: guess
    Drawn(ArtKind::StatusStrip, 2, 120, 120, 86, 18, ArtKey::None),  // clock background: dark text on a light strip
    Flat(2, 121, 121, 64, 32),                      // guess
    DrawnSheet(ArtKind::Buttons, 2, 122, 122, 31, 32, 31, 16, ArtKey::None),  // small buttons: the help button
    Drawn(ArtKind::InventoryButtons, 2, 123, 123, 46, 107, ArtKey::None),  // inventory buttons: page, sort, drop, destroy
    Drawn(ArtKind::Cursor, 2, 124, 124, 320, 32),   // tile cursor: plain, blocked, item, two path marks
    Drawn(ArtKind::TabButtons, 2, 125, 125, 72, 209, ArtKey::None),  // tab buttons: plain column, lit column
    Flat(2, 126, 126, 443, 39),                     // tooltip background
    Opaque(Regions(2, 127, 323, 478, kControlSheetRegions)),  // control sheet
    Flat(2, 128, 128, 485, 119),                    // chat panel background
    Sheet(2, 129, 129, 16, 330, 16, 15),            // scroll icons
    Flat(2, 130, 130, 491, 18),                     // chat input background
    DrawnSheet(ArtKind::Buttons, 2, 131, 131, 83, 189, 83, 21, ArtKey::None),  // chat modes, a word each
    Sheet(2, 132, 132, 13, 339, 13, 13, kBlack),    // small icons
    Sheet(2, 133, 133, 880, 127, 220, 127),         // menu loading animation
    Drawn(ArtKind::StatusPanel, 2, 134, 134, 485, 119, ArtKey::None),  // status panel background, its values named
    Flat(2, 135, 135, 478, 32),                     // chat tabs
    Regions(2, 136, 485, 119, kListPanelRegions),   // player list panel background
    Flat(2, 137, 137, 40, 40),                      // map-loading box
    DrawnSheet(ArtKind::Emotes, 2, 138, 138, 3000, 50, 50, 50, ArtKey::None),  // emotes: a bubble each, blended where not black
    DrawnSheet(ArtKind::Buttons, 2, 139, 139, 39, 44, 39, 22),  // the exit button above the right panel buttons
    Drawn(ArtKind::Swings, 2, 140, 140, 232, 522),  // weapon swings: a row a swing kind, a column a facing
    Drawn(ArtKind::Menu, 2, 141, 141, 284, 137),    // player menu: shadow, lit entries, the menu with its entries
    Regions(2, 142, 485, 119, kListPanelRegions),   // party panel background
    Sheet(2, 143, 143, 56, 30, 56, 10),             // group icons, one a row
    Flat(2, 144, 144, 485, 119),                    // inventory panel background
    Drawn(ArtKind::MinimapTiles, 2, 145, 145, 297, 80, ArtKey::None),  // minimap tiles: edges, marks, icons
    Sheet(2, 146, 146, 120, 40, 20, 20),            // status icons: plain row, raised row
    Flat(2, 147, 148, 485, 119),                    // settings and news panel backgrounds
    Drawn(ArtKind::Paperdoll, 2, 149, 149, 405, 580, ArtKey::None),  // paperdoll: two frames with the slots' wells
    Regions(2, 150, 545, 290, kTradeRegions),       // trade window
    Flat(2, 151, 151, 405, 290),                    // chest window: guess
    Regions(2, 152, 284, 290, kShopWindowRegions),  // shop window
    Flat(2, 153, 153, 270, 235),                    // bank window, as far as it takes presses
    Drawn(ArtKind::InputBox, 2, 154, 154, 265, 148, ArtKey::None),  // input box, with its field
    Drawn(ArtKind::HudIcons, 2, 155, 155, 68, 50),  // HUD icons: the use notice's plate and badges
    Opaque(Regions(2, 156, 442, 194, kBarberRegions)),  // barber window
    Flat(2, 157, 157, 385, 420),                    // list box sheet
    Drawn(ArtKind::HudSheet, 2, 158, 158, 439, 104),  // HUD sheet: status bars and line, health bars, damage digits, key names
    Sheet(2, 159, 159, 484, 580, 484, 290),         // board and quest list: two frames one above the other
    Flat(2, 160, 160, 270, 202),                    // jukebox window
    Flat(2, 161, 161, 284, 250),                    // statistics window
    Flat(2, 162, 163, 485, 119),                    // spell, skill and help panel backgrounds
    Flat(2, 164, 164, 405, 290),                    // report window: guess
    Drawn(ArtKind::NoteGrid, 2, 165, 165, 270, 125, ArtKey::None),  // instrument window with its plain note keys
    DrawnSheet(ArtKind::NoteCells, 2, 166, 166, 240, 60, 20, 20, ArtKey::None),  // lit note keys, 20 by 20
    Flat(2, 167, 167, 284, 190),                    // quest dialog window
    Sheet(2, 168, 168, 300, 30, 15, 15, kBlack),    // list icons
    Regions(2, 169, 405, 290, kBookRegions),        // book
    Regions(2, 170, 184, 56, kElementIconRegions),  // element icons
    Regions(2, 171, 225, 18, kPopupIconRegions),    // popup icons
    Drawn(ArtKind::HotkeyWindow, 2, 172, 172, 455, 170, ArtKey::None),  // hotkey window: slots, key names
    Flat(2, 173, 173, 405, 290),                    // guess
    Regions(2, 174, 367, 290, kCrafterRegions),     // crafting window
    Flat(2, 175, 175, 405, 290),                    // guess
    Drawn(ArtKind::DocumentFrame, 2, 176, 176, 420, 290, ArtKey::None),  // picture document window and pan arrows
    Flat(2, 177, 177, 225, 185),                    // captcha background

    // Files 3 to 7: map graphics, resource g + 100; a few graphics each.
    Flat(3, 100, 100, 58, 36, kBlack),              // item slot: guess
    // Ground 1 grass, 2 cobbles, 3 road, 4 sand, 5 forest floor, 6 path,
    // 7 warp ring, 8 water, 9 meadow, 10 flagstones; 11 on repeat 1 on.
    Drawn(ArtKind::Ground, 3, 101, 116, 64, 32),
    // Objects 1 barrel, 2 crate, 3 stool, 4 chest (17 the open chest),
    // 5 tree, 6 signpost, 7 well, 8 hut, 9 warp stones, 10 notice board,
    // 11 jukebox, 12 locker, 13 bush, 14 lamp, 15 training post, 16 flowers.
    Drawn(ArtKind::Object, 4, 101, 117, 64, 80),    // guess
    // Overlays 1 sign, 2 flowers, 3 bush, 4 lamp, 5 barrel, 6 post, 7 crate, 8 warp stones.
    Drawn(ArtKind::Overlay, 5, 101, 108, 64, 64),   // guess
    // Walls 1 brick, 2 stone, 3 door shut, 4 door open (a door opens to the
    // next number), 5 hedge, 6 palisade, 7 house under a roof, 8 brick with
    // windows; 9 on repeat 1 on. A block fills its cell.
    Drawn(ArtKind::Wall, 6, 101, 116, 64, 70),      // guess
    // Tops 1 awning, 2 crown of leaves, 3 eave, 4 garland; 5 on repeat.
    Drawn(ArtKind::Top, 7, 101, 108, 64, 64),       // guess

    // File 8: the shared character body sheets; each cell shows its column
    // (gender, view and step) over its row (the skin).
    DrawnSheet(ArtKind::Body, 8, 101, 101, 72, 696, 18, 58),    // stand
    DrawnSheet(ArtKind::Body, 8, 102, 102, 416, 732, 26, 61),   // walk
    DrawnSheet(ArtKind::Body, 8, 103, 103, 192, 696, 24, 58),   // attack
    DrawnSheet(ArtKind::Body, 8, 104, 104, 72, 744, 18, 62),    // spell cast
    DrawnSheet(ArtKind::Body, 8, 105, 105, 96, 624, 24, 52),    // chair sit
    DrawnSheet(ArtKind::Body, 8, 106, 106, 96, 516, 24, 43),    // floor sit
    DrawnSheet(ArtKind::Body, 8, 107, 107, 100, 696, 25, 58),   // ranged attack
    DrawnSheet(ArtKind::Faces, 8, 108, 108, 143, 336, 13, 14),  // faces
    DrawnSheet(ArtKind::Kinds, 8, 109, 109, 96, 129, 24, 43),   // kinds: wings, bat wings, a tail

    // Files 9 to 20, odd for gender 1, even for gender 0: every resource of
    // a few styles of each kind, one id a frame and view, each drawn where
    // the composer lays it on the figure of that frame.
    // Hair 40 style + 4 colour + 61 (+0..3: behind and over the head, front
    // and back view), the head at (6, 14); styles 1 to 7 in colours 0 to 9,
    // and the barber's further styles 8 to 20 in colour 1 alone. Each style
    // has a shade of its own, so that a shot tells them apart.
    Piece(9, 101, 380, 28, 34),  Piece(10, 101, 380, 28, 34),
    Piece(9, 385, 388, 28, 34),  Piece(10, 385, 388, 28, 34),
    Piece(9, 425, 428, 28, 34),  Piece(10, 425, 428, 28, 34),
    Piece(9, 465, 468, 28, 34),  Piece(10, 465, 468, 28, 34),
    Piece(9, 505, 508, 28, 34),  Piece(10, 505, 508, 28, 34),
    Piece(9, 545, 548, 28, 34),  Piece(10, 545, 548, 28, 34),
    Piece(9, 585, 588, 28, 34),  Piece(10, 585, 588, 28, 34),
    Piece(9, 625, 628, 28, 34),  Piece(10, 625, 628, 28, 34),
    Piece(9, 665, 668, 28, 34),  Piece(10, 665, 668, 28, 34),
    Piece(9, 705, 708, 28, 34),  Piece(10, 705, 708, 28, 34),
    Piece(9, 745, 748, 28, 34),  Piece(10, 745, 748, 28, 34),
    Piece(9, 785, 788, 28, 34),  Piece(10, 785, 788, 28, 34),
    Piece(9, 825, 828, 28, 34),  Piece(10, 825, 828, 28, 34),
    Piece(9, 865, 868, 28, 34),  Piece(10, 865, 868, 28, 34),
    // Boots 40 b + 61 (+0..15), boots 1 to 3: brown, black, green.
    Piece(11, 101, 196, 28, 22),  Piece(12, 101, 196, 28, 22),
    // Armour 50 a + 51 (+0..21), armour 1 to 3: leather, mail, plate.
    Piece(13, 101, 222, 30, 64),  Piece(14, 101, 222, 30, 64),
    // Hats 10 h + 91 (front +0, back +2), hats 1 to 25 (a hood, a cap, a
    // helmet, a pointed hat, a crown, in five colours), keyed by their own
    // black pixel (1, 32).
    Piece(15, 101, 343, 24, 34),  Piece(16, 101, 343, 24, 34),
    // Weapons 100 w + 1 (+0..18): 1 a sword, 2 a spear, 3 a staff, 42 a bow,
    // in the hand of the frame's pose; +16 the swing's blade over all.
    Piece(17, 101, 119, 68, 84),  Piece(18, 101, 119, 68, 84),
    Piece(17, 201, 219, 68, 84),  Piece(18, 201, 219, 68, 84),
    Piece(17, 301, 319, 68, 84),  Piece(18, 301, 319, 68, 84),
    Piece(17, 4201, 4219, 68, 84),  Piece(18, 4201, 4219, 68, 84),
    // Shields 50 s + 51 (+0..15), shields 1 and 2: wood, iron.
    Piece(19, 101, 166, 36, 26),  Piece(20, 101, 166, 36, 26),

    // Files 21 to 28.
    // Each NPC's cell holds its widest frame and the ground shadow round it.
    Drawn(ArtKind::Npc, 21, 101, 118, 104, 88),     // NPC 1, the guard (40g + 61 .. 78): guess
    Drawn(ArtKind::Npc, 21, 141, 158, 48, 72),      // NPC 2, the merchant: guess
    Drawn(ArtKind::Npc, 21, 181, 198, 112, 56),     // NPC 3, the wolf: guess
    Drawn(ArtKind::Npc, 21, 221, 238, 72, 72),      // NPC 4, the training dummy: guess
    Drawn(ArtKind::Npc, 21, 261, 278, 48, 72),      // NPC 5, a townsman: guess
    Drawn(ArtKind::Shadow, 22, 101, 108, 64, 32),   // shadows: guess
    // Items: bitmap 2g + 101 on the ground and 2g + 102 in the inventory for
    // item graphic g + 1 (the drawing takes one off the record's graphic).
    Drawn(ArtKind::Item, 23, 101, 101, 32, 32),  // gold on the ground: guess
    Drawn(ArtKind::Item, 23, 102, 102, 24, 24),  // gold in the inventory, one cell
    Drawn(ArtKind::Item, 23, 103, 103, 32, 32),  // bread on the ground: guess
    Drawn(ArtKind::Item, 23, 104, 104, 24, 24),  // bread in the inventory
    Drawn(ArtKind::Item, 23, 105, 105, 32, 32),  // sword on the ground: guess
    Drawn(ArtKind::Item, 23, 106, 106, 24, 50),  // sword in the inventory, 1 by 2 cells
    Drawn(ArtKind::Item, 23, 107, 107, 32, 32),  // armour on the ground: guess
    Drawn(ArtKind::Item, 23, 108, 108, 50, 76),  // armour in the inventory, 2 by 3 cells
    Drawn(ArtKind::Item, 23, 109, 109, 32, 32),  // key on the ground: guess
    Drawn(ArtKind::Item, 23, 110, 110, 24, 24),  // key in the inventory
    Drawn(ArtKind::Item, 23, 111, 111, 32, 32),  // healing potion on the ground: guess
    Drawn(ArtKind::Item, 23, 112, 112, 24, 24),  // healing potion in the inventory
    Drawn(ArtKind::Item, 23, 113, 113, 32, 32),  // mana potion on the ground: guess
    Drawn(ArtKind::Item, 23, 114, 114, 24, 24),  // mana potion in the inventory
    Drawn(ArtKind::Item, 23, 115, 115, 32, 32),  // shield on the ground: guess
    Drawn(ArtKind::Item, 23, 116, 116, 50, 50),  // shield in the inventory, 2 by 2 cells
    Drawn(ArtKind::Item, 23, 117, 117, 32, 32),  // spear on the ground: guess
    Drawn(ArtKind::Item, 23, 118, 118, 24, 102),  // spear in the inventory, 1 by 4 cells
    Drawn(ArtKind::Item, 23, 119, 119, 32, 32),  // lute on the ground: guess
    Drawn(ArtKind::Item, 23, 120, 120, 24, 50),  // lute in the inventory, 1 by 2 cells
    Drawn(ArtKind::Item, 23, 121, 121, 32, 32),  // a folded map on the ground: guess
    Drawn(ArtKind::Item, 23, 122, 122, 24, 24),  // a folded map in the inventory
    Drawn(ArtKind::Item, 23, 123, 123, 32, 32),  // a sack, for graphics without a picture: guess
    Drawn(ArtKind::Item, 23, 124, 124, 24, 24),
    Drawn(ArtKind::Item, 23, 369, 378, 32, 24),  // gold heaps 134..138, ground and inventory pictures: guess
    Strip(24, 101, 103, 192, 48, 48, 48, kBlack),   // effect 0: 4 frames of 48 by 48, numbered: guess
    Strip(24, 104, 106, 192, 48, 48, 48, kBlack),   // effect 1: 4 frames of 48 by 48, numbered: guess
    Strip(24, 107, 109, 384, 48, 48, 48, kBlack),   // effect 2: 8 frames of 48 by 48, numbered: guess
    Strip(24, 110, 112, 384, 48, 48, 48, kBlack),   // effect 3: 8 frames of 48 by 48, numbered: guess
    Strip(24, 113, 115, 336, 48, 48, 48, kBlack),   // effect 4: 7 frames of 48 by 48, numbered: guess
    Strip(24, 116, 118, 240, 48, 48, 48, kBlack),   // effect 5: 5 frames of 48 by 48, numbered: guess
    Strip(24, 119, 121, 192, 48, 48, 48, kBlack),   // effect 6: 4 frames of 48 by 48, numbered: guess
    Strip(24, 122, 124, 192, 48, 48, 48, kBlack),   // effect 7: 4 frames of 48 by 48, numbered: guess
    Strip(24, 125, 127, 288, 48, 48, 48, kBlack),   // effect 8: 6 frames of 48 by 48, numbered: guess
    Strip(24, 128, 130, 240, 48, 48, 48, kBlack),   // effect 9: 5 frames of 48 by 48, numbered: guess
    Strip(24, 131, 133, 192, 48, 48, 48, kBlack),   // effect 10: 4 frames of 48 by 48, numbered: guess
    Strip(24, 134, 136, 192, 48, 48, 48, kBlack),   // effect 11: 4 frames of 48 by 48, numbered: guess
    Strip(24, 137, 139, 192, 48, 48, 48, kBlack),   // effect 12: 4 frames of 48 by 48, numbered: guess
    Strip(24, 140, 142, 288, 48, 48, 48, kBlack),   // effect 13: 6 frames of 48 by 48, numbered: guess
    Strip(24, 143, 145, 288, 48, 48, 48, kBlack),   // effect 14: 6 frames of 48 by 48, numbered: guess
    Strip(24, 146, 148, 192, 48, 48, 48, kBlack),   // effect 15: 4 frames of 48 by 48, numbered: guess
    Strip(24, 149, 151, 336, 48, 48, 48, kBlack),   // effect 16: 7 frames of 48 by 48, numbered: guess
    Strip(24, 152, 154, 336, 48, 48, 48, kBlack),   // effect 17: 7 frames of 48 by 48, numbered: guess
    Strip(24, 155, 157, 192, 48, 48, 48, kBlack),   // effect 18: 4 frames of 48 by 48, numbered: guess
    Strip(24, 158, 160, 240, 48, 48, 48, kBlack),   // effect 19: 5 frames of 48 by 48, numbered: guess
    Strip(24, 161, 163, 336, 48, 48, 48, kBlack),   // effect 20: 7 frames of 48 by 48, numbered: guess
    Strip(24, 164, 166, 240, 48, 48, 48, kBlack),   // effect 21: 5 frames of 48 by 48, numbered: guess
    Strip(24, 167, 169, 288, 48, 48, 48, kBlack),   // effect 22: 6 frames of 48 by 48, numbered: guess
    Strip(24, 170, 172, 240, 48, 48, 48, kBlack),   // effect 23: 5 frames of 48 by 48, numbered: guess
    Strip(24, 173, 175, 192, 48, 48, 48, kBlack),   // effect 24: 4 frames of 48 by 48, numbered: guess
    Strip(24, 176, 178, 240, 48, 48, 48, kBlack),   // effect 25: 5 frames of 48 by 48, numbered: guess
    Strip(24, 179, 181, 240, 48, 48, 48, kBlack),   // effect 26: 5 frames of 48 by 48, numbered: guess
    Strip(24, 182, 184, 192, 48, 48, 48, kBlack),   // effect 27: 4 frames of 48 by 48, numbered: guess
    Strip(24, 185, 187, 240, 48, 48, 48, kBlack),   // effect 28: 5 frames of 48 by 48, numbered: guess
    Strip(24, 188, 190, 288, 48, 48, 48, kBlack),   // effect 29: 6 frames of 48 by 48, numbered: guess
    Strip(24, 191, 193, 720, 48, 48, 48, kBlack),   // effect 30: 15 frames of 48 by 48, numbered: guess
    Strip(24, 194, 196, 288, 48, 48, 48, kBlack),   // effect 31: 6 frames of 48 by 48, numbered: guess
    Strip(24, 197, 199, 192, 48, 48, 48, kBlack),   // effect 32: 4 frames of 48 by 48, numbered: guess
    Strip(24, 200, 202, 240, 48, 48, 48, kBlack),   // effect 33: 5 frames of 48 by 48, numbered: guess
    Strip(24, 203, 205, 192, 48, 48, 48, kBlack),   // effect 34: 4 frames of 48 by 48, numbered: guess
    Strip(24, 206, 208, 192, 48, 48, 48, kBlack),   // effect 35: 4 frames of 48 by 48, numbered: guess
    Strip(24, 209, 211, 192, 48, 48, 48, kBlack),   // effect 36: 4 frames of 48 by 48, numbered: guess
    Strip(24, 212, 214, 384, 48, 48, 48, kBlack),   // effect 37: 8 frames of 48 by 48, numbered: guess
    Strip(24, 215, 217, 336, 48, 48, 48, kBlack),   // effect 38: 7 frames of 48 by 48, numbered: guess
    Strip(24, 218, 220, 384, 48, 48, 48, kBlack),   // effect 39: 8 frames of 48 by 48, numbered: guess
    Strip(24, 221, 223, 384, 48, 48, 48, kBlack),   // effect 40: 8 frames of 48 by 48, numbered: guess
    Strip(24, 224, 226, 384, 48, 48, 48, kBlack),   // effect 41: 8 frames of 48 by 48, numbered: guess
    // Icons 1 heal, 2 fire bolt, 3 stone skin, 4 ballad, then other symbols.
    DrawnSheet(ArtKind::Icons, 25, 101, 116, 68, 32, 34, 32),  // spell and skill icons: plain and lit cells
    Sheet(26, 1, 1, 405, 290, 45, 58),              // picture document: a little larger than the view
    Drawn(ArtKind::DocumentMap, 26, 2, 2, 720, 480),  // picture document: the town map, to pan over
    Flat(26, 3, 3, 240, 150),                       // picture document: smaller than the view, centred
    Flat(26, 4, 4, 405, 290),                       // picture documents: guess
    Drawn(ArtKind::Marker, 27, 102, 103, 16, 16),   // quest-marker icons: guess
    Drawn(ArtKind::Animated, 28, 101, 124, 64, 80),  // animated objects 20000 and 20001: guess
};
// clang-format on
