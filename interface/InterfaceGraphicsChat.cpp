// The chat panel's drawing, a part of InterfaceGraphics kept apart so that
// the panel's pictures and texts sit in one place.

#include <cstddef>

#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "interface/ChatController.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "world/Fonts.h"

using System::AnsiString;
using Rect = morvane::gfx::Rect;

namespace {

// Source colour keying leaves the sheet's key-coloured pixels undrawn, so a line icon sits on the
// panel without a box around it; the tab, thumb and arrow cells are copied whole.
constexpr auto kKeyed = kBltFastSourceKey | kBltFastWait;

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// The scrollbar position is added to kThumbY. The up arrow ends at 347 and the down arrow starts
// at 414, so offsets 0 to 51 keep the 15-pixel thumb between them: 348 + 51 + 15 = 414.
constexpr int kThumbX = 569, kThumbY = 348;
constexpr Rect kThumbCell{0, 0, 16, 15};
constexpr int kTabBarX = 122, kTabBarY = 433;
constexpr Rect kTabBarCell{0, 0, 441, 15};
constexpr int kIconX = 108;
constexpr int kTabY = 433;
// Right and bottom edges are exclusive. A tab's plain and current cells have the same size, so
// drawing one covers the other fully: 132 by 15 for the private tabs, 43 by 15 for the fixed ones.
constexpr Rect kPrivateTabCell{0, 16, 132, 31};
constexpr Rect kPrivateTabCurrentCell{132, 16, 264, 31};
constexpr Rect kFixedTabCell{264, 16, 307, 31};
constexpr Rect kFixedTabCurrentCell{307, 16, 350, 31};
constexpr Rect kFollowOnCell{440, 16, 458, 31};
constexpr Rect kFollowOffCell{459, 16, 477, 31};
constexpr int kFollowX = 568;
constexpr int kUpX = 569, kUpY = 332, kDownX = 569, kDownY = 414;
constexpr Rect kUpCell{0, 45, 16, 60}, kUpHoverCell{0, 60, 16, 75};
constexpr Rect kDownCell{0, 15, 16, 30}, kDownHoverCell{0, 30, 16, 45};
constexpr int kLineX = 124, kLabelY = 434;
constexpr int kModeX = 16, kModeY = 309;
constexpr Rect kLockedModeCell{0, 126, 83, 147};
// The mode logic below yields 0 to 5, 7 or 8, never 10. The first unlocked draw after a locked one
// therefore differs from chatMode and repaints the icon.
constexpr int kLockedMode = 10;

// The four fixed tabs: where their cell and label stand.
struct FixedTab {
    int tab;
    int x;
    int labelX;
    const char* label;
};
// Cells stand 44 pixels apart and are 43 wide, which leaves a one-pixel gap. Labels start 15
// pixels inside their cell, so x and labelX have to move together.
constexpr FixedTab kFixedTabs[] = {
    {ChatController::kLocalTab, 391, 406, "scr"},
    {ChatController::kGlobalTab, 435, 450, "glb"},
    {ChatController::kGroupTab, 479, 494, "grp"},
    {ChatController::kSystemTab, 523, 538, "sys"},
};
struct PrivateTab {
    int tab;
    int x;
    int labelX;
};
constexpr PrivateTab kPrivateTabs[] = {{ChatController::kPrivate1Tab, 125, 141},
                                       {ChatController::kPrivate2Tab, 258, 273}};

// The mode icon by the chat line's first character.
struct ModeRow {
    char first;
    int mode;
};
// A first character missing from this table leaves the mode at 1. No character occurs twice, so
// the order of the rows does not matter.
constexpr ModeRow kModes[] = {
    {'!', 2}, {'"', 4}, {'\'', 4}, {'$', 8}, {'@', 3}, {'+', 5}, {'&', 7}, {'~', 3},
};

// Being the current tab outranks being unread, so the open tab never takes the highlight colour.
// Without a theme the labels are white.
uint32_t LabelColour(const ChatController& chat, int tab) {
    const FileThemes* theme = MainForm != nullptr ? MainForm->FileThemes : nullptr;
    if (theme == nullptr) return 0xFFFFFF;
    if (chat.GetCurrentTab() == tab) return theme->CHATTABACTIVE;
    return chat.IsUnread(tab) ? theme->CHATTABHIGHLIGHT : theme->CHATTAB;
}

}  // namespace

// Draws the pictures only; DrawChatText writes the labels and lines. The bar goes down before the
// tabs because it spans the same strip, x 122 to 563 from y 433, and would wipe them if drawn
// later.
void InterfaceGraphics::DrawChatPanel(const ChatController& chat) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    target->BltFast(kThumbX, kThumbY + chat.GetScrollbarPosition(), scrollIcons, &kThumbCell, kBltFastWait);
    target->BltFast(kTabBarX, kTabBarY, chatTabs, &kTabBarCell, kBltFastWait);
    for (int row = 0; row < ChatController::kVisibleLines; ++row) {
        // This loop has no check against the number of lines, so it relies on GetLineIcon to
        // answer -1 for rows that have nothing to show.
        const int icon = chat.GetLineIcon(chat.GetScrollOffset() + row);
        if (icon == -1) continue;
        const Rect cell = GetSmallIconRect(icon);
        target->BltFast(kIconX, ChatController::kFirstLineY + ChatController::kLineHeight * row, smallIcons, &cell,
                        kKeyed);
    }
    for (const PrivateTab& t : kPrivateTabs) {
        // A private tab without a partner is left out, and the bar drawn just before shows in its
        // place. DrawChatText makes the same test, so cell and label appear and vanish together.
        if (chat.GetPrivatePartner(t.tab).IsEmpty()) continue;
        const Rect& cell = chat.GetCurrentTab() == t.tab ? kPrivateTabCurrentCell : kPrivateTabCell;
        target->BltFast(t.x, kTabY, chatTabs, &cell, kBltFastWait);
    }
    for (const FixedTab& t : kFixedTabs) {
        const Rect& cell = chat.GetCurrentTab() == t.tab ? kFixedTabCurrentCell : kFixedTabCell;
        target->BltFast(t.x, kTabY, chatTabs, &cell, kBltFastWait);
    }
    target->BltFast(kFollowX, kTabY, chatTabs, chat.IsFollowingNewest() ? &kFollowOnCell : &kFollowOffCell,
                    kBltFastWait);
}

// Face and size are set once on the shared Fonts object, while the colour is set again before each
// string because it changes from label to label and from line to line.
void InterfaceGraphics::DrawChatText(const ChatController& chat) {
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts == nullptr) return;
    fonts->face = 1;
    fonts->size = 8;
    for (const PrivateTab& t : kPrivateTabs) {
        const AnsiString partner = chat.GetPrivatePartner(t.tab);
        if (partner.IsEmpty()) continue;
        fonts->colour = LabelColour(chat, t.tab);
        fonts->DrawString(static_cast<short>(t.labelX), kLabelY, Client::Capitalize(partner));
    }
    for (const FixedTab& t : kFixedTabs) {
        fonts->colour = LabelColour(chat, t.tab);
        fonts->DrawString(static_cast<short>(t.labelX), kLabelY, t.label);
    }
    const auto& lines = chat.GetLines(chat.GetCurrentTab());
    // The system tab ignores the stored indent, so its lines all start at x 124.
    const bool system = chat.GetCurrentTab() == ChatController::kSystemTab;
    for (int row = 0; row < ChatController::kVisibleLines; ++row) {
        // The check compares unsigned values, so a negative index would turn huge and end the loop
        // as well. With 10 lines and an offset of 7, indexes 7, 8 and 9 are drawn and index 10
        // stops it.
        const std::size_t index = static_cast<std::size_t>(chat.GetScrollOffset() + row);
        if (index >= lines.size()) break;
        const ChatController::Line& line = lines[index];
        fonts->colour = GetCodeColor(AnsiString(line.colour));
        fonts->DrawString(static_cast<short>(kLineX + (system ? 0 : line.indent)),
                          static_cast<short>(ChatController::kFirstLineY + ChatController::kLineHeight * row),
                          line.text);
    }
}

void InterfaceGraphics::DrawChatScrollButtons(const ChatController& chat) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    target->BltFast(kUpX, kUpY, scrollIcons, chat.IsUpArrowHovered() ? &kUpHoverCell : &kUpCell, kBltFastWait);
    target->BltFast(kDownX, kDownY, scrollIcons, chat.IsDownArrowHovered() ? &kDownHoverCell : &kDownCell,
                    kBltFastWait);
}

// chatMode remembers the icon last drawn, and an unlocked call with the same mode draws nothing.
// Code that paints over this spot must also change chatMode, or the icon stays hidden until the
// mode changes. A locked call draws each time.
void InterfaceGraphics::DrawChatModeIcon(const AnsiString& input, bool locked) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    if (locked) {
        target->BltFast(kModeX, kModeY, chatModeIcons, &kLockedModeCell, kBltFastWait);
        chatMode = kLockedMode;
        return;
    }
    // Empty input gives 0, ordinary text 1, and a listed first character its own mode: "hello"
    // gives 1, "!bob" gives 2.
    int mode = input.IsEmpty() ? 0 : 1;
    if (!input.IsEmpty())
        for (const ModeRow& row : kModes)
            if (input.view().front() == row.first) mode = row.mode;
    if (mode == chatMode) return;
    const Rect cell = GetChatModeIconRect(mode);
    target->BltFast(kModeX, kModeY, chatModeIcons, &cell, kBltFastWait);
    chatMode = mode;
}
