/*
 * Shows an NPC's quest text page by page and sends the player's choice. After Open, the pages and
 * answers are added and ShowPage wraps the current page into textLines; on the last page the
 * answers are appended to the same lines, and answerRows records where each begins. The quest list
 * is kept apart and survives Open, so the toggle can switch between the two at any time. Presses
 * arrive through MouseDown for rows, scrolling and dragging, and through PressButtons for the two
 * buttons, whose effect depends on the mode and on the states set with the page.
 */
#include "windows/DialogController.h"

#include <exception>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "net/Client.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

const ScrollNumbers DialogController::kScroll{
    .visibleRows = kVisibleRows,
    .thumbRange = 52,
    .repeatDelay = 4,
    .columnLeft = 252,
    .columnRight = 267,
    .upTop = 44,
    .upBottom = 59,
    .downTop = 128,
    .downBottom = 143,
    .thumbTop = 58,
    .thumbHeight = 15,
    .thumbDividesFirst = true,
    .follow = ThumbFollow::ColumnAndBand,
    .bandTop = 58,
    .bandBottom = 129,
};
const DragLimits DialogController::kDrag{10, 346, 8, 119};

namespace {

constexpr int kWidth = 284, kHeight = 190;
constexpr int kRowHeight = 16, kRowsTop = 47;
constexpr int kPickSound = 2, kCloseSound = 3, kClickSound = 4;

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

void FreeGraphics() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeDialogGraphics();
}

// The longest prefix of at most `limit` characters that fits the line; at
// least one character, so that the wrap always moves on.
int CutWord(const AnsiString& text, int limit, const DialogController::TextWidth& width) {
    int low = 1, high = limit;
    while (low < high) {
        // Rounds up: with low 27 and high 28, rounding down would try 27 again and never finish.
        // At 7 pixels a character and a limit of 40 it tries 21, 31, 26, 28 and 29, and returns
        // 28, which is 196 pixels wide.
        const int middle = low + (high - low + 1) / 2;
        if (width(text.SubString(1, middle)) <= DialogController::kWrapWidth) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

}  // namespace

// Row 0 is a real line, so the rows start at -1; zeros would make the first line look like an
// answer.
DialogController::DialogController() : scroll(kScroll), drag(kDrag) { answerRows.fill(-1); }

void DialogController::Wrap(AnsiString rest, const TextWidth& width, Classes::TStringList& lines) {
    while (!rest.IsEmpty()) {
        if (width(rest) <= kWrapWidth) {
            lines.Add(rest);
            return;
        }
        int candidate = 0, cut = 0;
        for (int i = 1; i <= rest.Length(); ++i) {
            if (rest[i] != ' ' && i != rest.Length()) continue;
            // Tries the text up to each space, the space included. At 10 pixels a character, "one
            // two three four five six" fits up to 19 characters, the next space at 24 is too wide,
            // and the line becomes "one two three four " with its space.
            if (width(rest.SubString(1, i)) < kWrapWidth) {
                candidate = i;
                continue;
            }
            // No word end has fitted yet, so the first word is itself too wide and is cut inside.
            // A word of 25 such characters is cut after 20, since exactly 200 pixels still fits
            // there.
            cut = candidate > 0 ? candidate : CutWord(rest, i, width);
            break;
        }
        // Every prefix measured narrower than the whole: the width is not
        // growing with the text, so the rest goes whole rather than loop.
        if (cut == 0) cut = rest.Length();
        lines.Add(rest.SubString(1, cut));
        rest.Delete(1, cut);
    }
}

void DialogController::Open(AnsiString name) {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateDialogGraphics();
        MainForm->GfxController->LoadDialogGraphics();
    }
    textLines.Clear();
    pages.Clear();
    answers.Clear();
    scroll.Reset();
    pageIndex = 0;
    title = name;
    mode = kDialogMode;
    open = 1;
    Redraw();
}

void DialogController::AddPage(AnsiString text) { pages.Add(text); }

void DialogController::AddLink(int id, AnsiString text) {
    if (answers.Count() >= kSlots) return;
    // Stored before the text is added, while the count is still this answer's index; afterwards
    // the id would land one slot too far.
    linkIds[static_cast<std::size_t>(answers.Count())] = id;
    answers.Add(text);
}

void DialogController::AddQuest(int id, AnsiString name) {
    if (questList.Count() >= kSlots) return;
    questIds[static_cast<std::size_t>(questList.Count())] = id;
    questList.Add(name);
}

void DialogController::ClearQuests() {
    questList.Clear();
    questIds.fill(0);
}

void DialogController::AddText(const AnsiString& text, const AnsiString&, bool blankAfter) {
    ::Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    // Measuring needs the fonts in their offscreen state with the face and size set below. If that
    // cannot begin, the text is left out. The catch lets End run even when wrapping throws.
    if (fonts != nullptr && fonts->BeginOffscreenIf(1)) {
        fonts->face = 1;
        fonts->size = 8;
        try {
            Wrap(
                text, [fonts](const AnsiString& s) { return fonts->TextWidth(s); }, textLines);
        } catch (const std::exception&) {
            // The lines wrapped so far stand.
        }
        fonts->End();
    }
    if (blankAfter) textLines.Add(AnsiString());
    Redraw();
}

// Wraps each piece between line breaks on its own. An empty piece yields no line, so "a\n\nb"
// gives two lines and no gap.
void DialogController::AddPageText(const AnsiString& text) {
    int from = 1;
    for (int i = 1; i <= text.Length(); ++i) {
        if (text[i] != '\n') continue;
        AddText(text.SubString(from, i - from), AnsiString(), false);
        from = i + 1;
    }
    AddText(text.SubString(from, text.Length() - from + 1), AnsiString(), false);
}

void DialogController::ShowPageLines() {
    if (pageIndex >= pages.Count()) return;
    answerRows.fill(-1);
    textLines.Clear();
    hoveredRow = 0;
    scroll.Reset();
    AddPageText(pages.Get(pageIndex));
}

// Appends to textLines on the last page, so it relies on ShowPageLines having just rebuilt them;
// otherwise the answers would be listed twice.
void DialogController::SetButtonStates() {
    leftState = pageIndex == 0 ? kFirstPageLeft : kBackLeft;
    if (pageIndex < pages.Count() - 1) {
        rightState = kNextRight;
        return;
    }
    rightState = kAcceptRight;
    if (answers.Count() == 0) return;
    // A single space, because an empty text would add no line to separate the answers from the
    // page.
    AddText(" ", AnsiString(), false);
    for (int k = 0; k < answers.Count(); ++k) {
        // Taken before the answer is wrapped, so it is its first line. After four lines of page
        // text the gap is row 4 and the first answer row 5; if that takes two lines, the next
        // answer starts at row 7.
        answerRows[static_cast<std::size_t>(k)] = textLines.Count();
        AddText("*" + answers.Get(k), AnsiString(), false);
    }
}

void DialogController::ShowPage() {
    ShowPageLines();
    SetButtonStates();
}

void DialogController::PreviousPage() {
    if (pageIndex > 0) {
        --pageIndex;
        ShowPageLines();
    }
    SetButtonStates();
}

void DialogController::NextPage() {
    if (pageIndex < pages.Count() - 1) {
        ++pageIndex;
        ShowPageLines();
    }
    SetButtonStates();
}

void DialogController::Close() {
    open = 0;
    FreeGraphics();
    Redraw();
}

void DialogController::Tick() {
    if (requestCooldown > 0) --requestCooldown;
    if (scroll.Tick(ShownCount())) Redraw();
}

void DialogController::ScrollUp() {
    if (scroll.LineUp(ShownCount())) Redraw();
}

void DialogController::ScrollDown() {
    if (scroll.LineDown(ShownCount())) Redraw();
}

// Used when the shown list changes: the two lists differ in length, so an old scroll position need
// not suit the new one.
void DialogController::Reset() {
    hoveredRow = 0;
    scroll.Reset();
    Redraw();
}

void DialogController::MouseDown(int px, int py, int) {
    if (moreQuests != 0 && px > x + 251 && px < x + 270 && py > y + 13 && py < y + 29) {
        PlaySound(kPickSound);
        mode = mode == kDialogMode ? kQuestListMode : kDialogMode;
        Reset();
    } else if (px > x + 17 && px < x + 252 && py > y + 43 && py < y + 143) {
        // Counts lines of the whole list, not of the visible part: 80 below the corner with topRow
        // 3 gives 33 / 16 + 3 = 5. The area starts 3 pixels above the first row, and division
        // rounding toward zero puts those in row 0.
        const int row = (py - y - kRowsTop) / kRowHeight + scroll.topRow;
        if (mode == kDialogMode) {
            PressRow(row);
        } else {
            PressQuestRow(row);
        }
        // An answer closes the window, and a closed window must not go on to scroll or drag.
        if (open == 0) return;
    }
    bool changed = false;
    const bool thumb = scroll.Press(px, py, x, y, ShownCount(), changed);
    if (changed) Redraw();
    if (!thumb && px >= x && px <= x + kWidth && py >= y && py <= y + kHeight) drag.Start(px, py, x, y);
}

void DialogController::PressRow(int row) {
    for (int k = 0; k < kSlots; ++k) {
        if (answerRows[static_cast<std::size_t>(k)] < 0 || answerRows[static_cast<std::size_t>(k)] != row) continue;
        PlaySound(kPickSound);
        if (PacketOperator* requests = Requests())
            requests->SendQuestDialogLink(firstReplyId, questId, secondReplyId, linkIds[static_cast<std::size_t>(k)],
                                          -1);
        open = 0;
        FreeGraphics();
        Redraw();
        return;
    }
}

void DialogController::PressQuestRow(int row) {
    if (row < 0 || row >= questList.Count() || row >= kSlots || requestCooldown > 0) return;
    const int id = questIds[static_cast<std::size_t>(row)];
    // This quest's dialog is already loaded, so switching back is enough. Another quest is
    // requested and the list stays up until Open resets the mode.
    if (id == questId) {
        mode = kDialogMode;
        Reset();
        return;
    }
    PlaySound(kPickSound);
    if (PacketOperator* requests = Requests()) requests->RequestQuestDialog(npcIndex, id);
    Redraw();
    requestCooldown = kCooldown;
}

void DialogController::PressButtons(int px, int py) {
    // The left button closes on the first page and pages back on later ones, and does nothing over
    // the quest list, where the right button closes instead.
    if (OnLeft(px, py) && mode == kDialogMode) {
        if (leftState == kFirstPageLeft) {
            PlaySound(kCloseSound);
            Close();
        } else {
            PlaySound(kClickSound);
            PreviousPage();
        }
        Redraw();
    }
    if (OnRight(px, py)) {
        if (mode == kQuestListMode) {
            PlaySound(kCloseSound);
            Close();
        } else if (rightState == kAcceptRight) {
            PlaySound(kCloseSound);
            if (PacketOperator* requests = Requests())
                requests->SendQuestDialogOk(firstReplyId, questId, secondReplyId);
            Close();
        } else {
            PlaySound(kClickSound);
            NextPage();
        }
        Redraw();
    }
}

void DialogController::UpdateScrollHover(int px, int py) {
    if (scroll.Hover(px, py, x, y, ShownCount())) Redraw();
}

void DialogController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    const bool dragging = drag.dragging != 0;
    UpdateScrollHover(px, py);
    if (drag.Follow(px, py, x, y)) Redraw();
    int row = -1;
    if (!dragging && px > x + 17 && px < x + 252 && py > y + 43 && py < y + 143) {
        const int v = py - y - kRowsTop;
        // A visible row, without topRow, unlike the row in MouseDown: with topRow 3, the third row
        // is stored as 2.
        if (v < 112 && v / kRowHeight < ShownCount()) row = v / kRowHeight;
    }
    if (row != hoveredRow) {
        hoveredRow = row;
        Redraw();
    }
    const unsigned char left = OnLeft(px, py), right = OnRight(px, py);
    if (left != leftHover || right != rightHover) Redraw();
    leftHover = left;
    rightHover = right;
}

// Ends both, since either a window drag or a thumb drag may have begun with the press.
void DialogController::MouseUp() {
    drag.Stop();
    scroll.Release();
}
