#pragma once
// The information window: a scrolling page of rows, each a label on the left
// and a value drawn right-aligned beside it. It shows an item's or an NPC's
// data page with its picture above the rows, the server's extra sections
// below them, and the server's own pages (item lists, a character's
// statistics, free text).

#include <string_view>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/classes/TStringList.h"
#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"
#include "windows/WrappedTextStore.h"
#include "world/ResourceSurface.h"

struct ItemValue;
struct NpcValue;

class MemoController {
public:
    static constexpr int kVisibleRows = 12;
    static constexpr int kWrapWidth = 200;
    static constexpr int kPictureRows = 7;  // empty rows a data page leaves for its picture
    static constexpr int kWidth = 284, kHeight = 290;
    static constexpr int kPictureWidth = 223, kPictureHeight = 104;
    static constexpr int kNoPicture = 0, kItemPicture = 1, kNpcPicture = 2;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    // Where an NPC's frame lands on the picture: the part of the frame taken
    // and its top-left corner on the picture surface.
    struct NpcPlacement {
        morvane::gfx::Rect source;
        int x, y;
    };
    static NpcPlacement PlaceNpcFrame(const morvane::gfx::Rect& frame);

    MemoController();

    void Open(const System::AnsiString& title);
    void Close();
    void AddText(const System::AnsiString& label, const System::AnsiString& value, bool blankAfter = false);
    // With a measure of the caller's, for the same rule without a font pass.
    void AddText(const System::AnsiString& label, const System::AnsiString& value, bool blankAfter,
                 const WrappedTextStore::TextWidth& width);
    void AddItemList(std::string_view data, int recordSize, int amountSize);
    void AddCharacterStats(const System::AnsiString& data);
    void ShowItem(const ItemValue* item);
    void ShowNpc(const NpcValue* npc);
    void ShowItem(const ItemValue& item) { ShowItem(&item); }
    void ShowNpc(const NpcValue& npc) { ShowNpc(&npc); }
    static const char* BehaviourName(int index);

    void Tick();
    void ScrollUp();
    void ScrollDown();
    int GetTopLine() const { return scroll.topRow; }
    int GetScrollThumbOffset() const { return scroll.thumbOffset; }
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void UpdateScrollHover(int x, int y);
    void MouseUp();

    int Count() const { return labels.Count(); }
    // The close button's press and hover area, edges included.
    bool OnClose(int px, int py) const { return px >= x + 92 && px <= x + 182 && py >= y + 253 && py <= y + 279; }

    unsigned char closeHover = 0;
    unsigned char open = 0;  // the window is shown
    unsigned char pictureKind = kNoPicture;
    int pictureGraphic = 0;
    int hoveredRow = -1;
    int x = 49, y = 15;  // kept across openings; only dragging moves it
    System::AnsiString title;
    Classes::TStringList labels, values;  // one entry a row in each
    Classes::TStringList sortList;
    Tooltip itemLines;  // builds an item's description lines; never drawn
    ResourceSurface picture;
    morvane::gfx::Rect pictureRect{0, 0, kPictureWidth, kPictureHeight};
    unsigned char scrolled = 0;
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    void OpenPage(const System::AnsiString& pageTitle);
    void Added(const System::AnsiString& label, const System::AnsiString& value);
    bool ClearPicture();
};
