/*
 * Shows a page of label and value rows with a scroll bar, and a picture for an item or an NPC.
 * OpenPage starts a page by emptying the rows and dropping the picture; AddText, AddItemList and
 * AddCharacterStats then append rows, while ShowItem and ShowNpc run the whole sequence
 * themselves. The labels and values lists run in parallel, one entry each per row. Input goes
 * through the scroll model first and the window drag second, and scrolled is raised when the top
 * row moves.
 */
#include "windows/MemoController.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <vector>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValue.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/CrafterController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/SharedWindowGraphics.h"
#include "windows/ShopController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/ItemGraphics.h"
#include "world/NpcGraphics.h"
#include "world/NpcResource.h"
#include "world/SubItemResource.h"

using morvane::gfx::Rect;
using System::AnsiString;

const ScrollNumbers MemoController::kScroll{
    .visibleRows = kVisibleRows,
    .thumbRange = 152,
    .repeatDelay = 4,
    .columnLeft = 252,
    .columnRight = 267,
    .upTop = 44,
    .upBottom = 59,
    .downTop = 228,
    .downBottom = 243,
    .thumbTop = 58,
    .thumbHeight = 15,
    .thumbDividesFirst = true,
    // A dragged thumb follows the pointer within its band whatever the x.
    .follow = ThumbFollow::BandAnyX,
    .bandTop = 58,
    .bandBottom = 229,
};
const DragLimits MemoController::kDrag{10, 346, 8, 19};

namespace {

// Twelve rows of 16 pixels take 192, which is why MouseMove accepts offsets up to 191 from
// kRowsTop.
constexpr int kRowHeight = 16, kRowsTop = 47;
constexpr int kMinNameLength = 3;
constexpr char kStatsBlank[] = " ";

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }

// The character statistics page: where each row's numbers are and how they
// are joined. A row without a first position is blank; a row with a fixed
// value shows it as it is.
struct StatRow {
    int text;  // interface text of the label; 0 for a fixed label
    const char* fixedLabel;
    // A byte position in the data and the number of bytes to read there. A row with position 0
    // needs a fixedValue, or it would read from the start of the data.
    int first, firstWidth;
    const char* join;
    int second, secondWidth;
    // Null means the numbers are read. An empty string is a value too and leaves the row's value
    // blank.
    const char* fixedValue;
};
// Rows appear in this order, whatever their positions. The row with text 356 reads two bytes at 12
// and two at 14, so 30 and 45 show as "30/45". The positions assume a single byte at 5;
// AddCharacterStats brings the wider layout into this shape.
constexpr StatRow kStatRows[] = {
    {340, nullptr, 5, 1, nullptr, 0, 0, nullptr},  {354, nullptr, 6, 2, nullptr, 0, 0, nullptr},
    {355, nullptr, 8, 2, ",", 10, 2, nullptr},     {0, kStatsBlank, 0, 0, nullptr, 0, 0, ""},
    {356, nullptr, 12, 2, "/", 14, 2, nullptr},    {357, nullptr, 16, 2, "/", 18, 2, nullptr},
    {0, "specpoints", 0, 0, nullptr, 0, 0, "0/0"}, {417, nullptr, 54, 1, "/", 55, 1, nullptr},
    {0, kStatsBlank, 0, 0, nullptr, 0, 0, ""},     {413, nullptr, 34, 2, "-", 32, 2, nullptr},
    {414, nullptr, 36, 2, nullptr, 0, 0, nullptr}, {415, nullptr, 40, 2, nullptr, 0, 0, nullptr},
    {416, nullptr, 38, 2, nullptr, 0, 0, nullptr}, {0, kStatsBlank, 0, 0, nullptr, 0, 0, ""},
    {341, nullptr, 20, 2, nullptr, 0, 0, nullptr}, {342, nullptr, 22, 2, nullptr, 0, 0, nullptr},
    {343, nullptr, 24, 2, nullptr, 0, 0, nullptr}, {344, nullptr, 26, 2, nullptr, 0, 0, nullptr},
    {345, nullptr, 28, 2, nullptr, 0, 0, nullptr}, {346, nullptr, 30, 2, nullptr, 0, 0, nullptr},
    {0, kStatsBlank, 0, 0, nullptr, 0, 0, ""},     {418, nullptr, 42, 2, nullptr, 0, 0, nullptr},
    {419, nullptr, 44, 2, nullptr, 0, 0, nullptr}, {420, nullptr, 46, 2, nullptr, 0, 0, nullptr},
    {421, nullptr, 48, 2, nullptr, 0, 0, nullptr}, {422, nullptr, 50, 2, nullptr, 0, 0, nullptr},
    {423, nullptr, 52, 2, nullptr, 0, 0, nullptr}, {0, "devine ele.", 0, 0, nullptr, 0, 0, "-"},
};

// Copies part of one surface onto another, keyed or not, cut to the target.
void Copy(TDx_DrawSurface* target, int x, int y, TDx_DrawSurface* source, Rect from, bool keyed) {
    if (target == nullptr || source == nullptr || target->Buffer == nullptr) return;
    // A negative position cuts that much from the source: at x -5 it begins 5 pixels further right
    // and is drawn at 0. This must come before the right and bottom limits, which are worked out
    // from the moved corner.
    if (x < 0) {
        from.left -= x;
        x = 0;
    }
    if (y < 0) {
        from.top -= y;
        y = 0;
    }
    // Leaves at most the room between x and the picture's edge. A position past the edge gives a
    // width of zero or less, and nothing is copied.
    from.right = std::min(from.right, from.left + MemoController::kPictureWidth - x);
    from.bottom = std::min(from.bottom, from.top + MemoController::kPictureHeight - y);
    if (from.Width() <= 0 || from.Height() <= 0) return;
    target->BltFast(x, y, source, &from, kBltFastWait | (keyed ? kBltFastSourceKey : 0u));
}

}  // namespace

MemoController::MemoController() : itemLines(76, 50, 2), scroll(kScroll), drag(kDrag) {
    itemLines.SetFlipEdge(630, 63);
}

const char* MemoController::BehaviourName(int index) {
    // A throwaway NpcValue lends its label lookup, so the names are not repeated here. The
    // returned pointer outlives probe, so the label must not be text stored inside the object.
    NpcValue probe;
    probe.behaviour = static_cast<std::int16_t>(index);
    return probe.BehaviourLabel();
}

// Rows added before this call are lost, and pictureKind goes back to kNoPicture, so ShowItem and
// ShowNpc set their kind and add their rows after it.
void MemoController::OpenPage(const AnsiString& pageTitle) {
    if (AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr) {
        // Their flags only: the guild window stays open beside this one.
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->locker->open = 0;
        flow->law->open = 0;
        flow->learn->open = 0;
        flow->inn->open = 0;
    }
    if (GfxController* gfx = Gfx()) {
        gfx->CreateShopGraphics();
        gfx->LoadShopGraphics();
    }
    labels.Clear();
    values.Clear();
    scroll.Reset();
    hoveredRow = -1;
    open = 1;
    pictureKind = kNoPicture;
    title = pageTitle;
    Redraw();
}

void MemoController::Open(const AnsiString& pageTitle) { OpenPage(pageTitle); }

void MemoController::Close() {
    open = 0;
    // The guild window may stand open beside this one on the same picture.
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

// Adds to both lists at once, which keeps entry n of each in the same row. Adding to one alone
// would shift later values against their labels.
void MemoController::Added(const AnsiString& label, const AnsiString& value) {
    labels.Add(label);
    values.Add(value);
}

// The caller supplies the width function, so this form needs no fonts. A label that wraps into
// three lines makes three rows, each with the same value.
void MemoController::AddText(const AnsiString& label, const AnsiString& value, bool blankAfter,
                             const WrappedTextStore::TextWidth& width) {
    // An empty label is still a row: the data pages keep room for their
    // picture with empty rows.
    if (label.IsEmpty()) {
        Added(label, value);
    } else {
        for (const AnsiString& line :
             WrappedTextStore::Wrap(label, kWrapWidth, width, WrappedTextStore::OverWide::OwnLine))
            Added(line, value);
    }
    if (blankAfter) Added("", "");
    Redraw();
}

void MemoController::AddText(const AnsiString& label, const AnsiString& value, bool blankAfter) {
    ::Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    // Measuring runs between this call and End. If it cannot begin, the label gets no row and only
    // the blank one is added, when asked for.
    if (fonts != nullptr && fonts->BeginOffscreenIf(1)) {
        // Text widths depend on the face and size, so both are set before the wrap measures
        // anything.
        fonts->face = 1;
        fonts->size = 8;
        std::vector<AnsiString> lines;
        try {
            lines = label.IsEmpty()
                        ? std::vector<AnsiString>{label}
                        : WrappedTextStore::Wrap(
                              label, kWrapWidth, [fonts](const AnsiString& s) { return fonts->TextWidth(s); },
                              WrappedTextStore::OverWide::OwnLine);
        } catch (const std::exception& e) {
            // The exception stops here so that End is still reached; lines is then empty and the
            // label gets no row.
            std::cerr << "Morvane: an information row could not be measured: " << e.what() << "\n";
        }
        for (const AnsiString& line : lines) Added(line, value);
        fonts->End();
    }
    if (blankAfter) Added("", "");
    Redraw();
}

void MemoController::AddItemList(std::string_view data, int recordSize, int amountSize) {
    sortList.Clear();
    // The id and the amount each need at least one byte, and a record size of 0 would divide by
    // zero below.
    if (recordSize <= 0 || amountSize <= 0 || amountSize >= recordSize) return;
    const ItemValues* items = MainForm != nullptr ? MainForm->ItemValues : nullptr;
    const std::size_t size = static_cast<std::size_t>(recordSize);
    // Only whole records count. With records of 5 bytes, 3 of them the amount, 12 bytes give two
    // records with 2-byte ids, and the last 2 bytes are ignored.
    const std::size_t count = data.size() / size;
    morvane::net::PayloadReader reader(data);
    for (std::size_t k = 0; k < count; ++k) {
        const int id = reader.Number(recordSize - amountSize);
        const int amount = reader.Number(amountSize);
        const AnsiString name = items != nullptr ? items->GetName(id) : AnsiString();
        // Joined into one text so that sorting by name carries the amount along. Without the item
        // data the name is empty and the row shows the amount alone.
        sortList.Add(name + "#" + AnsiString(amount));
    }
    sortList.Sort();
    for (int i = 0; i < sortList.Count(); ++i) {
        const std::string entry = sortList.Get(i).str();
        const std::size_t cut = entry.find('#');
        AddText(AnsiString(entry.substr(0, cut)), AnsiString(entry.substr(cut + 1)), false);
    }
}

void MemoController::AddCharacterStats(const AnsiString& data) {
    std::string text = data.str();
    const bool wide = MainForm != nullptr && MainForm->Client != nullptr && MainForm->Client->progressionFlag != 0;
    // A text too short for a position reads 0 there.
    const auto number = [&text](int position, int width) {
        // The text is captured by reference and the reader built on each call, so reads after the
        // erase below see the shortened text.
        morvane::net::PayloadReader reader(text);
        return reader.NumberAt(static_cast<std::size_t>(position), width);
    };
    // Has to be read before the erase, which removes one of the two bytes of a wide number.
    const int first = number(5, wide ? 2 : 1);
    // The wider first number pushes every later field one on; without its
    // second byte they stand where they always do.
    if (wide && text.size() >= 6) text.erase(5, 1);
    for (const StatRow& row : kStatRows) {
        const AnsiString label = row.fixedLabel != nullptr ? AnsiString(row.fixedLabel) : Text(row.text);
        if (row.fixedValue != nullptr) {
            AddText(label, row.fixedValue, false);
            continue;
        }
        // After the erase, position 5 holds only a part of a wide number, so the value read
        // beforehand is used.
        AnsiString value(row.first == 5 ? first : number(row.first, row.firstWidth));
        if (row.join != nullptr) value = value + row.join + AnsiString(number(row.second, row.secondWidth));
        AddText(label, value, false);
    }
}

bool MemoController::ClearPicture() {
    GfxController* gfx = Gfx();
    if (gfx == nullptr || gfx->interfaceGraphics == nullptr) return false;
    // The surface is made on first use and again when its buffer is gone.
    if (picture.Surface() == nullptr || picture.Surface()->Buffer == nullptr) {
        if (!picture.Make(kPictureWidth, kPictureHeight)) return false;
        picture.KeyBlack();
    }
    // Copied without the key, so black pixels of the background also replace what the previous
    // picture left there.
    Copy(picture.Surface(), 0, 0, gfx->interfaceGraphics->panelBackground, Rect{0, 0, 220, 99}, false);
    return true;
}

// Picks the part of a frame to draw and where it goes. A frame 60 by 60 is taken whole and placed
// at x 108 - 30 = 78 and y 55 - 30 = 25.
MemoController::NpcPlacement MemoController::PlaceNpcFrame(const Rect& frame) {
    const int w = frame.Width(), h = frame.Height();
    NpcPlacement place{frame, 0, 0};
    // Tall frames show 88 rows, lower the taller they are.
    int top = -1;
    if (h >= 239)
        top = 60;
    else if (h >= 189)
        top = 40;
    else if (h >= 139)
        top = 20;
    else if (h >= 89)
        top = 0;
    // Each threshold leaves more than 88 rows below its top, so the cut stays inside the frame. A
    // frame 150 high shows its rows 20 to 107.
    if (top >= 0) {
        place.source.top = frame.top + top;
        place.source.bottom = frame.top + top + 88;
    }
    if (w >= 201) {
        // The surplus over 200 comes off both sides evenly: a width of 240 loses 20 on each.
        const int cut = (w - 200) / 2;
        place.source.left = frame.left + cut;
        place.source.right = frame.right - cut;
        place.x = 0;
    } else {
        place.x = 108 - w / 2;
    }
    // Uses the full height, not the cut one: a height of 100 gives y 5, and from 110 on y is 0.
    place.y = h / 2 <= 54 ? 55 - h / 2 : 0;
    return place;
}

void MemoController::ShowItem(const ItemValue* item) {
    if (item == nullptr) return;
    if (ClearPicture()) {
        // Cannot be null here, because ClearPicture returns true only when the graphics controller
        // exists.
        GfxController* gfx = Gfx();
        ItemGraphics& graphics = gfx->itemGraphics;
        const int g = static_cast<int>(item->graphic) - 1;
        if (graphics.LoadSubItemGraphicNow(g)) {
            if (SubItemWrapper* entry = graphics.FindSubItemGraphic(g); entry != nullptr && entry->resource) {
                // The first frame is centred on 108, 50, so one of 32 by 32 is drawn at 92, 34.
                const Rect r = entry->resource->GetFrameRect(0);
                Copy(picture.Surface(), 108 - r.Width() / 2, 50 - r.Height() / 2, entry->resource->picture.Surface(), r,
                     true);
            }
        }
    }
    if (item->name.Length() < kMinNameLength) {
        Redraw();
        return;
    }
    OpenPage("Item : " + item->name);
    // The tooltip serves as a source of text: the lines it builds become the rows below, so it
    // must be filled before the loop.
    itemLines.ShowItem(item->id);
    pictureKind = kItemPicture;
    pictureGraphic = item->graphic;
    for (int i = 0; i < kPictureRows; ++i) AddText("", "", false);
    for (int i = 0; i < itemLines.lineCount; ++i) {
        const AnsiString& line = itemLines.lines[static_cast<std::size_t>(i)];
        AddText(i == 0 ? "Name:" : i == 1 ? "Type:" : "Effect", line, false);
    }
}

void MemoController::ShowNpc(const NpcValue* npc) {
    if (npc == nullptr) return;
    if (ClearPicture()) {
        NpcGraphics& graphics = Gfx()->npcGraphics;
        // Loaded and looked up within this call, so the picture is ready before the page opens.
        // When loading fails, the plain background remains.
        if (graphics.LoadGraphicNow(npc->id, npc->graphic)) {
            if (NpcWrapper* entry = graphics.FindGraphic(npc->graphic); entry != nullptr && entry->resource) {
                const NpcPlacement place = PlaceNpcFrame(entry->resource->GetFrameRect(0));
                Copy(picture.Surface(), place.x, place.y, entry->resource->front.Surface(), place.source, true);
            }
        }
    }
    if (npc->name.Length() < kMinNameLength) {
        Redraw();
        return;
    }
    OpenPage("Npc : " + npc->name + " - lvl " + AnsiString(static_cast<int>(npc->level)));
    pictureKind = kNpcPicture;
    pictureGraphic = npc->graphic;
    for (int i = 0; i < kPictureRows; ++i) AddText("", "", false);
    AddText("Name:", npc->name, false);
    AddText("Behaviour:", BehaviourName(npc->behaviour), false);
    AddText("Experience", AnsiString(npc->experience) + " exp", false);
    AddText("", "", false);
    AddText("Hitpoints", AnsiString(npc->hp) + " hp", false);
    AddText("Techpoints", AnsiString(static_cast<int>(npc->tp)) + " tp", false);
    AddText("", "", false);
    AddText(
        "Damage",
        AnsiString(static_cast<int>(npc->minDamage)) + " - " + AnsiString(static_cast<int>(npc->maxDamage)) + " dmg",
        false);
    AddText("Hitrate", AnsiString(static_cast<int>(npc->hitRate)) + " hit", false);
    AddText("Evade", AnsiString(static_cast<int>(npc->evade)) + " ev", false);
    AddText("Armor", AnsiString(static_cast<int>(npc->armor)) + " ac", false);
}

void MemoController::Tick() {
    if (scroll.Tick(Count())) {
        scrolled = 1;
        Redraw();
    }
}

void MemoController::ScrollUp() {
    if (scroll.LineUp(Count())) {
        scrolled = 1;
        Redraw();
    }
}

void MemoController::ScrollDown() {
    if (scroll.LineDown(Count())) {
        scrolled = 1;
        Redraw();
    }
}

void MemoController::MouseDown(int px, int py, int button) {
    (void)button;
    // Kept to tell a row step from other changes, since changed alone only says that a redraw is
    // due.
    const int before = scroll.topRow;
    bool changed = false;
    const bool thumb = scroll.Press(px, py, x, y, Count(), changed);
    if (scroll.topRow != before) scrolled = 1;
    if (changed) Redraw();
    if (!thumb && px >= x && px <= x + kWidth && py >= y && py <= y + kHeight) drag.Start(px, py, x, y);
}

void MemoController::UpdateScrollHover(int px, int py) {
    const int before = scroll.topRow;
    if (scroll.Hover(px, py, x, y, Count())) Redraw();
    if (scroll.topRow != before) scrolled = 1;
}

void MemoController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    // Taken before Follow, so a move that began as a window drag lights up no row.
    const bool dragging = drag.dragging != 0;
    UpdateScrollHover(px, py);
    if (drag.Follow(px, py, x, y)) Redraw();
    int row = -1;
    if (!dragging && px > x + 17 && px < x + 252 && py > y + 43 && py < y + 243) {
        // Just above the first row this is -3 to -1, and division rounds toward zero, so those
        // pixels count as row 0. The row is counted from the first visible one, without topRow.
        const int v = py - y - kRowsTop;
        if (v <= 191 && v / kRowHeight < Count()) row = v / kRowHeight;
    }
    if (row != hoveredRow) {
        hoveredRow = row;
        Redraw();
    }
    const unsigned char close = OnClose(px, py) ? 1 : 0;
    if (close != closeHover) Redraw();
    closeHover = close;
}

void MemoController::MouseUp() {
    // Ends both, since the press may have begun either a window drag or a hold on the scroll bar.
    drag.Stop();
    scroll.Release();
}
