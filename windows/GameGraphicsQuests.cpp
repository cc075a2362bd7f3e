// The quest dialog and the quest list, drawn into the off-screen surface at
// the corners their controllers keep.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "interface/InterfaceGraphics.h"
#include "windows/DialogController.h"
#include "windows/DialogGraphics.h"
#include "windows/GameGraphics.h"
#include "windows/MsgBoardGraphics.h"
#include "windows/QuestController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

constexpr Rect kToggleIcon{303, 242, 319, 257};
constexpr Rect kDialogHighlight{0, 0, 232, 16};
constexpr Rect kQuestHighlight{0, 0, 215, 16};
constexpr int kHighlightAlpha = 12;
constexpr int kTextSize = 8;
constexpr int kDialogRows = 6, kQuestRows = 12;
// Icon numbers on the scroll sheet. The hovered arrow is the next number, so 10 becomes 11 and 8
// becomes 9.
constexpr int kUpIcon = 10, kDownIcon = 8, kThumbIcon = 7;
constexpr int kQuestListCaption = 411, kNoQuestsText = 407, kFinishedText = 409;
// Rows of the button sheet, handed to GetButtonRect together with the hover flag.
constexpr int kQuestsToggleRow = 8, kHistoryToggleRow = 9, kCloseRow = 4, kListCloseRow = 1;

// Covers the form and the controller alone; the dialog or quest pointer inside may still be null,
// so callers test that themselves.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
InterfaceGraphics* Hud() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->interfaceGraphics
                                                                     : nullptr;
}
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// Takes a pointer to member so that a caller can name a colour without first checking that the
// themes exist. Without them the colour is 0.
std::uint32_t Theme(std::uint32_t FileThemes::*colour) {
    return MainForm != nullptr && MainForm->FileThemes != nullptr ? MainForm->FileThemes->*colour : 0;
}

// Without the string container the text is empty, so a caption goes blank while the rest of the
// window is still drawn.
AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

Fonts* TextFonts() { return MainForm != nullptr ? MainForm->Fonts : nullptr; }

void Write(Fonts& fonts, int x, int y, const AnsiString& text) {
    fonts.DrawString(static_cast<short>(x), static_cast<short>(y), text);
}

// A row of a text window: a "*" line without its mark, underlined in the
// link colour, any other in the text colour.
void WriteRow(Fonts& fonts, int x, int y, const AnsiString& line) {
    // AnsiString counts from 1, and an empty string has no first character to read, so this test
    // has to come before line[1].
    if (line.IsEmpty()) return;
    const bool link = line[1] == '*';
    fonts.colour = Theme(link ? &FileThemes::DIALOGLINK : &FileThemes::DIALOG);
    fonts.underline = link ? 1 : 0;
    // Drops the mark by copying from the second character: "*Yes" has length 4, so three
    // characters from position 2 give "Yes".
    Write(fonts, x, y, link ? line.SubString(2, line.Length() - 1) : line);
    // The underline must not outlive the row, because DrawDialogText and DrawQuestText never set
    // it themselves. The colour is left as it was, so whoever writes next has to choose its own.
    fonts.underline = 0;
}

}  // namespace

// Shared by the memo, dialog and quest windows. It takes the window's scroll column as screen
// points and shifts them itself, so callers must not pass them through ViewX or ViewY. The up
// arrow and the thumb's origin sit at fixed heights of 44 and 60, while downTop places the lower
// arrow for windows of different height.
void GameGraphics::DrawScrollColumn(int x, int y, int downTop, unsigned char upHover, unsigned char downHover,
                                    int thumbOffset) {
    InterfaceGraphics* hud = Hud();
    if (hud == nullptr || hud->scrollIcons == nullptr) return;
    // The flag is added to the icon number, so it has to be 0 or 1; a larger value would pick an
    // unrelated icon.
    BlitClippedOpaque(ViewX(x), ViewY(y + 44), hud->scrollIcons, InterfaceGraphics::GetScrollIconRect(kUpIcon + upHover));
    BlitClippedOpaque(ViewX(x), ViewY(y + downTop), hud->scrollIcons,
                InterfaceGraphics::GetScrollIconRect(kDownIcon + downHover));
    BlitClippedOpaque(ViewX(x), ViewY(y + 60 + thumbOffset), hud->scrollIcons,
                InterfaceGraphics::GetScrollIconRect(kThumbIcon));
}

void GameGraphics::DrawDialogWindow() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->dialog == nullptr) return;
    const DialogController& d = *flow->dialog;
    // A missing picture leaves out the background alone: the highlight and scroll column below do
    // not depend on it.
    const DialogGraphics* picture =
        MainForm->GfxController != nullptr ? MainForm->GfxController->dialogGraphics : nullptr;
    // The picture carries no key: its black is part of it.
    if (picture != nullptr)
        BlitClippedOpaque(ViewX(d.x), ViewY(d.y), picture->surface.Surface(), picture->surface.rect);
    InterfaceGraphics* hud = Hud();
    if (d.moreQuests != 0 && hud != nullptr && hud->controlSheet != nullptr)
        BlitClippedOpaque(ViewX(d.x + 251), ViewY(d.y + 16), hud->controlSheet, kToggleIcon);
    // The bar starts one pixel above its text: row 2 gives y + 79, and DrawDialogText writes that
    // row at y + 80. The row is counted from the first visible line, so scrolling does not enter
    // here.
    if (d.hoveredRow >= 0)
        BlitClippedAlpha(ViewX(d.x + 16), ViewY(d.y + 47 + 16 * d.hoveredRow), highlight, kDialogHighlight,
                         kHighlightAlpha);
    // The lower arrow sits at 128 here, against 228 in the memo and quest windows, because this
    // window shows six rows.
    DrawScrollColumn(d.x + 252, d.y, 128, d.scroll.upHover, d.scroll.downHover, d.GetScrollThumbOffset());
}

void GameGraphics::DrawDialogButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->dialog == nullptr) return;
    const DialogController& d = *flow->dialog;
    const bool dialogMode = d.mode == DialogController::kDialogMode;
    // The left button exists in dialog mode alone. The right one is drawn in both modes, but
    // outside dialog mode its state is ignored and a fixed row of the sheet is used.
    if (dialogMode)
        BlitClipped(ViewX(d.x + 89), ViewY(d.y + 152), buttonSheet, GetButtonRect(d.leftState, d.leftHover));
    BlitClipped(ViewX(d.x + 183), ViewY(d.y + 152), buttonSheet,
                GetButtonRect(dialogMode ? d.rightState : kListCloseRow, d.rightHover));
}

void GameGraphics::DrawDialogText() {
    AnimationController* flow = Flow();
    Fonts* fonts = TextFonts();
    if (flow == nullptr || flow->dialog == nullptr || fonts == nullptr) return;
    const DialogController& d = *flow->dialog;
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = Theme(&FileThemes::DIALOG);
    const bool dialogMode = d.mode == DialogController::kDialogMode;
    // In dialog mode the caption joins the speaker and the title, as "name - title"; the list mode
    // has a fixed caption from the string container.
    Write(*fonts, d.x + 22, d.y + 17, dialogMode ? d.npcName + " - " + d.title : Text(kQuestListCaption));
    const Classes::TStringList& lines = d.ShownList();
    // The end is cut to the list's length, so a short list draws fewer rows: with 4 lines and top
    // 0, rows 0 to 3. An empty list draws none.
    const int top = d.GetTopLine(), end = std::min(lines.Count(), top + kDialogRows);
    for (int i = top; i < end; ++i) {
        const AnsiString& line = lines.Get(i);
        if (dialogMode) {
            WriteRow(*fonts, d.x + 22, d.y + 48 + 16 * (i - top), line);
        } else {
            // Outside dialog mode a leading "*" has no meaning, so the line goes out unchanged
            // instead of through WriteRow.
            fonts->colour = Theme(&FileThemes::DIALOG);
            Write(*fonts, d.x + 22, d.y + 48 + 16 * (i - top), line);
        }
    }
}

void GameGraphics::DrawQuestWindow() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->quest == nullptr) return;
    const QuestController& q = *flow->quest;
    const MsgBoardGraphics* picture =
        MainForm->GfxController != nullptr ? MainForm->GfxController->msgBoardGraphics : nullptr;
    if (picture != nullptr)
        BlitClippedOpaque(ViewX(q.x), ViewY(q.y), picture->surface.Surface(), MsgBoardGraphics::GetFrameRect(0));
    if (q.hoveredRow >= 0) {
        // The highlight source is 215 pixels wide, so a full row takes two copies. The first
        // covers 16 to 231 and the second begins exactly at 231; an overlap would be blended twice
        // and show as a brighter or darker strip.
        const int row = q.y + 47 + 16 * q.hoveredRow;
        BlitClippedAlpha(ViewX(q.x + 16), ViewY(row), highlight, kQuestHighlight, kHighlightAlpha);
        BlitClippedAlpha(ViewX(q.x + 231), ViewY(row), highlight, kQuestHighlight, kHighlightAlpha);
    }
    InterfaceGraphics* hud = Hud();
    if (hud != nullptr && hud->listIcons != nullptr) {
        // The same bounds are used in DrawQuestText. The two must stay alike, or icons and texts
        // would fall on different rows.
        const int top = q.GetTopLine(), end = std::min(q.ShownCount(), top + kQuestRows);
        for (int i = top; i < end; ++i) {
            const int y = q.y + 47 + 16 * (i - top);
            if (q.mode == QuestController::kQuestsMode) {
                // A line without a name gets no icons at all, but still takes up its row.
                if (q.names.Get(i).IsEmpty()) continue;
                // The kind is stored as text. Anything that is not a number counts as 0, and the
                // result is held to 0 to 3, so the icon column stays within 1 to 4: "7" becomes 3
                // and picks column 4. Without the limit it could reach columns 5 and 8, which mark
                // history lines and cancelling.
                const int kind = std::clamp(q.kinds.Get(i).ToIntDef(0), 0, 3);
                BlitClipped(ViewX(q.x + 22), ViewY(y), hud->listIcons, InterfaceGraphics::GetListIconRect(0, 0));
                BlitClipped(ViewX(q.x + 167), ViewY(y), hud->listIcons,
                            InterfaceGraphics::GetListIconRect(0, kind + 1));
                BlitClipped(ViewX(q.x + 352), ViewY(y), hud->listIcons, InterfaceGraphics::GetListIconRect(1, 0));
                // The cancel icon stands at 429, over the space where long progress text would
                // run; DrawQuestText uses the same test to keep that text clear of it.
                if (q.CanCancelLine(i))
                    BlitClipped(ViewX(q.x + 429), ViewY(y), hud->listIcons, InterfaceGraphics::GetListIconRect(0, 8));
            } else if (!q.historyLines.Get(i).IsEmpty()) {
                BlitClipped(ViewX(q.x + 22), ViewY(y), hud->listIcons, InterfaceGraphics::GetListIconRect(0, 5));
                BlitClipped(ViewX(q.x + 290), ViewY(y), hud->listIcons, InterfaceGraphics::GetListIconRect(1, 0));
            }
        }
    }
    DrawScrollColumn(q.x + 449, q.y, 228, q.scroll.upHover, q.scroll.downHover, q.GetScrollThumbOffset());
}

void GameGraphics::DrawQuestButtons() {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->quest == nullptr) return;
    const QuestController& q = *flow->quest;
    // The toggle's picture follows the list now shown, so it changes as soon as the mode does.
    const int toggle = q.mode == QuestController::kQuestsMode ? kQuestsToggleRow : kHistoryToggleRow;
    BlitClipped(ViewX(q.x + 288), ViewY(q.y + 252), buttonSheet, GetButtonRect(toggle, q.toggleHover));
    BlitClipped(ViewX(q.x + 380), ViewY(q.y + 252), buttonSheet, GetButtonRect(kCloseRow, q.closeHover));
}

void GameGraphics::DrawQuestText() {
    AnimationController* flow = Flow();
    Fonts* fonts = TextFonts();
    if (flow == nullptr || flow->quest == nullptr || fonts == nullptr) return;
    const QuestController& q = *flow->quest;
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = Theme(&FileThemes::DIALOG);
    Write(*fonts, q.x + 20, q.y + 15, q.title);
    const int top = q.GetTopLine(), end = std::min(q.ShownCount(), top + kQuestRows);
    // Tests the names themselves rather than ShownCount, which follows the mode. The history page
    // has no such message.
    if (q.mode == QuestController::kQuestsMode && q.names.Count() == 0)
        Write(*fonts, q.x + 24, q.y + 48, Text(kNoQuestsText));
    for (int i = top; i < end; ++i) {
        const int y = q.y + 48 + 16 * (i - top);
        if (q.mode == QuestController::kHistoryMode) {
            Write(*fonts, q.x + 42, y, q.historyLines.Get(i));
            Write(*fonts, q.x + 310, y, Text(kFinishedText));
            continue;
        }
        Write(*fonts, q.x + 42, y, q.names.Get(i));
        Write(*fonts, q.x + 187, y, q.steps.Get(i));
        // A progress of exactly "0" is shown as "n/a"; other values are written as they are.
        const AnsiString shown = q.progress.Get(i) == "0" ? AnsiString("n/a") : q.progress.Get(i);
        // Progress normally starts at 372. Beside a cancel icon it must end 4 pixels before 429,
        // so wide text moves left: at 60 pixels wide it starts at 365, while at 40 pixels the
        // minimum keeps it at 372. The width depends on the final text, so "n/a" has to be chosen
        // first.
        const int px = q.CanCancelLine(i) ? std::min(q.x + 372, q.x + 429 - 4 - fonts->TextWidth(shown)) : q.x + 372;
        Write(*fonts, px, y, shown);
    }
}
