/*
 * Keeps the quest book's two lists, quests in progress and history, in one scrolled window where
 * mode picks the one shown. LoadQuestList cuts the received text into records, sorts them and
 * passes them through AddRecord to AddText, which wraps the name and adds one entry per wrapped
 * line to five parallel lists. PressButtons switches lists and asks for the history on the first
 * switch after an opening. Giving up a quest takes two steps: MouseDown stores its id in
 * pendingCancel and shows a question, and ConfirmCancel sends the request.
 */
#include "windows/QuestController.h"

#include <algorithm>
#include <exception>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/MsgBoardController.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/Players.h"

using System::AnsiString;

const ScrollNumbers QuestController::kScroll{
    .visibleRows = kVisibleRows,
    .thumbRange = 152,
    .repeatDelay = 4,
    .columnLeft = 449,
    .columnRight = 464,
    .upTop = 44,
    .upBottom = 59,
    .downTop = 228,
    .downBottom = 243,
    .thumbTop = 58,
    .thumbHeight = 15,
    .thumbDividesFirst = true,
    .follow = ThumbFollow::ColumnAndBand,
    .bandTop = 58,
    .bandBottom = 229,
};
const DragLimits QuestController::kDrag{10, 146, 8, 19};

namespace {

constexpr int kWidth = 484, kHeight = 290;
constexpr int kRowHeight = 16, kRowsTop = 47;
constexpr int kQuestsText = 406, kHistoryText = 408;
constexpr int kCloseSound = 3;
constexpr char kNoInfo[] = "n/a";

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

AnsiString OwnName() {
    if (MainForm == nullptr || MainForm->Players == nullptr || MainForm->Client == nullptr) return {};
    return Client::Capitalize(MainForm->Players->GetName(MainForm->Client->GetPlayerId()));
}

// The text before the next separator, which leaves the rest; without one the
// whole rest, and nothing is left. found tells which.
AnsiString Cut(AnsiString& rest, char separator, bool& found) {
    // AnsiString counts from 1, so with "ab|c" the separator is at i = 3: the piece is the first
    // two characters, and deleting three leaves "c".
    for (int i = 1; i <= rest.Length(); ++i) {
        if (rest[i] != separator) continue;
        AnsiString piece = rest.SubString(1, i - 1);
        rest.Delete(1, i);
        found = true;
        return piece;
    }
    AnsiString piece = rest;
    rest = AnsiString();
    found = false;
    return piece;
}

// Reads a two-character number; the fields of a record's info start at 1, 3, 5 and 7: kind,
// current count, total and cancel id.
int Number(const AnsiString& info, std::size_t at) {
    morvane::net::PayloadReader reader(info.view());
    return reader.NumberAt(at, 2);
}

// The icon column of a quest kind.
AnsiString KindDigit(int kind) {
    // The order matters: 3 becomes 1 before 10 and 11 become 3, so those keep their own column.
    // Kinds 0 to 2 pass unchanged, and one such as 5 ends as 0.
    if (kind == 3) kind = 1;
    if (kind == 8 || kind == 9) kind = 2;
    if (kind == 10 || kind == 11) kind = 3;
    return AnsiString(kind >= 0 && kind < 4 ? kind : 0);
}

}  // namespace

QuestController::QuestController() : scroll(kScroll), drag(kDrag) {}

void QuestController::SetTitle(int text) { title = OwnName() + "'s " + Text(text); }

// These five share one index per wrapped line, so they must be emptied together.
void QuestController::ClearLines() {
    names.Clear();
    kinds.Clear();
    steps.Clear();
    progress.Clear();
    targets.clear();
}

void QuestController::Open() {
    AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    // Mended: the board shares this window's picture and gives way to it; a
    // board left by its flag alone would keep its edit boxes taking clicks
    // and typing, so it goes through its own close.
    if (flow != nullptr && flow->msgBoard->open != 0) flow->msgBoard->CloseWhole();
    SetTitle(kQuestsText);
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateMsgBoardGraphics();
        MainForm->GfxController->LoadMsgBoardGraphics();
    }
    ClearLines();
    pendingCancel = 0;
    historyLines.Clear();
    scroll.Reset();
    mode = kQuestsMode;
    // Goes with the cleared historyLines: LoadQuestHistory only appends, so a new request needs an
    // empty list to fill.
    historyRequested = 0;
    closeHover = toggleHover = 0;
    open = 1;
    Redraw();
}

// Replaces the quest list with the records in text, three fields apiece. An empty separator means
// the byte 0xFF.
void QuestController::LoadQuestList(AnsiString text, AnsiString separator) {
    const char sep = separator.IsEmpty() ? '\xFF' : separator[1];
    sortList.Clear();
    ClearLines();
    bool more = true;
    while (more) {
        bool found = false;
        const AnsiString name = Cut(text, sep, found);
        const AnsiString step = Cut(text, sep, found);
        AnsiString info = Cut(text, sep, found);
        // A last field without its closing separator may be cut short, so its contents are dropped
        // for the "n/a" mark that AddRecord looks for.
        if (!found) info = kNoInfo;
        // Joined back into one string so that sorting by name carries the step and info along. A
        // record with an empty name is skipped, but the loop goes on to the next.
        if (!name.IsEmpty()) sortList.Add(name + AnsiString(sep) + step + AnsiString(sep) + info);
        // A remainder of two characters or fewer is not read as another record; after a closing
        // separator at the very end the remainder is empty and the loop stops.
        more = found && text.Length() > 2;
    }
    sortList.Sort();
    for (int i = 0; i < sortList.Count(); ++i) AddRecord(sortList.Get(i), sep);
    // In history mode the scroll position belongs to the other list and must not be fitted to this
    // one.
    if (mode == kQuestsMode) {
        scroll.Fit(names.Count());
        hoveredRow = -1;
    }
    Redraw();
}

void QuestController::AddRecord(const AnsiString& record, char sep) {
    AnsiString rest = record;
    bool found = false;
    const AnsiString name = Cut(rest, sep, found);
    const AnsiString step = Cut(rest, sep, found);
    const AnsiString info = Cut(rest, sep, found);
    // Mended: a record cut off before its separator carries no counts; read
    // as numbers, the letters of its "n/a" would show a made-up progress.
    if (info == kNoInfo) {
        AddText("0", name, step, kNoInfo, {0, name});
        return;
    }
    const int current = Number(info, 3), total = Number(info, 5);
    // Counts of 3 and 10 show as "3 / 10"; when neither is above 0 the line shows "n/a".
    const AnsiString shown =
        current > 0 || total > 0 ? AnsiString(current) + " / " + AnsiString(total) : AnsiString(kNoInfo);
    // The cancel id is read only from an info of exactly eight characters; any other length gives
    // 0, which CanCancelLine refuses.
    const int cancelId = info.Length() == 8 ? Number(info, 7) : 0;
    AddText(KindDigit(Number(info, 1)), name, step, shown, {cancelId, name});
}

// Wraps the name by measured width and adds one entry per piece to the parallel lists. If the
// fonts cannot be used, the name stays on a single line.
void QuestController::AddText(AnsiString kind, AnsiString name, AnsiString step, AnsiString shownProgress,
                              QuestTarget target) {
    Classes::TStringList pieces;
    ::Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts != nullptr && fonts->BeginOffscreenIf(1)) {
        // Face and size must be set before measuring, since the widths depend on them.
        fonts->face = 1;
        fonts->size = 8;
        try {
            AnsiString rest = name;
            while (!rest.IsEmpty()) {
                if (fonts->TextWidth(rest) <= kWrapWidth) {
                    pieces.Add(rest);
                    break;
                }
                // The first word is the candidate unmeasured: a word too wide
                // for a line becomes a line of its own.
                int candidate = 0;
                // Finds the longest run of whole words narrower than kWrapWidth. If "Alpha "
                // measures 90, "Alpha Beta " 170 and the full "Alpha Beta Gamma" 260, candidate
                // ends at 11, and "Gamma" is left for the next pass. A piece keeps its trailing
                // space, and candidate is at least 1, so rest shrinks on each pass.
                for (int i = 1; i <= rest.Length(); ++i) {
                    if (rest[i] != ' ' && i != rest.Length()) continue;
                    if (candidate == 0 || fonts->TextWidth(rest.SubString(1, i)) < kWrapWidth) {
                        candidate = i;
                        continue;
                    }
                    break;
                }
                pieces.Add(rest.SubString(1, candidate));
                rest.Delete(1, candidate);
            }
        } catch (const std::exception&) {
            // The pieces wrapped so far stand.
        }
        // Pairs with BeginOffscreenIf; the catch above lets it run even when measuring throws a
        // standard exception.
        fonts->End();
    } else {
        pieces.Add(name);
    }
    // Kind, step, progress and target are repeated for the pieces of a name, so a quest wrapped
    // over two lines can be cancelled from either one.
    for (int i = 0; i < pieces.Count(); ++i) {
        names.Add(pieces.Get(i));
        kinds.Add(kind);
        steps.Add(step);
        progress.Add(shownProgress);
        targets.push_back(target);
    }
}

// Adds to the lines already there. "A|B|" with separator "|" adds A and B with no blank after
// them, while two separators in a row add an empty line.
void QuestController::LoadQuestHistory(AnsiString text, AnsiString separator) {
    const char sep = separator.IsEmpty() ? '\xFF' : separator[1];
    while (!text.IsEmpty()) {
        bool found = false;
        historyLines.Add(Cut(text, sep, found));
    }
}

void QuestController::Close() {
    open = 0;
    // Drops an unanswered cancel, so a confirmation arriving after the window has closed sends
    // nothing.
    pendingCancel = 0;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeMsgBoardGraphics();
    Redraw();
}

void QuestController::ConfirmCancel() {
    if (pendingCancel > 0 && MainForm != nullptr && MainForm->Client != nullptr)
        MainForm->Client->Requests().CancelQuest(pendingCancel);
    // Cleared whether or not a request went out, so a second call does not send it again.
    pendingCancel = 0;
}

// The mode test is needed because targets stays filled while the history is shown, and its indexes
// mean nothing there.
bool QuestController::CanCancelLine(int index) const {
    return mode == kQuestsMode && index >= 0 && index < static_cast<int>(targets.size()) &&
           targets[static_cast<std::size_t>(index)].cancelId > 0;
}

void QuestController::ResetScroll() {
    hoveredRow = 0;
    scroll.Reset();
}

void QuestController::MouseDown(int px, int py, int button) {
    if (button == 0) {
        for (int r = 0; r < kVisibleRows; ++r) {
            const morvane::gfx::Rect mark = CancelButtonRect(r);
            // Right and bottom edges are excluded: row 2 covers offsets 79 to 93 from the window's
            // top.
            if (px < x + mark.left || px >= x + mark.right || py < y + mark.top || py >= y + mark.bottom) continue;
            const int line = r + scroll.topRow;
            // A line without a cancel id ends the search, and the press goes on to the scroll bar
            // and the drag below.
            if (!CanCancelLine(line)) break;
            const QuestTarget& target = targets[static_cast<std::size_t>(line)];
            // Only remembered here; the quest is not given up until ConfirmCancel runs.
            pendingCancel = target.cancelId;
            if (AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr)
                flow->game->ShowMessageBox(3, kCancelAction, "Cancel quest?",
                                           "Cancel " + target.name + "? Your progress on this quest will be lost.");
            if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
            return;
        }
    }
    bool changed = false;
    const bool thumb = scroll.Press(px, py, x, y, ShownCount(), changed);
    if (changed) Redraw();
    if (!thumb && px >= x && px <= x + kWidth && py >= y && py <= y + kHeight) drag.Start(px, py, x, y);
}

// The toggle spans offsets 288 to 378 and Close 380 to 470, so one press cannot act on both.
void QuestController::PressButtons(int px, int py) {
    if (OnToggle(px, py)) {
        if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kCloseSound);
        // Asked once per opening; later switches show the lines already received.
        if (historyRequested == 0) {
            historyRequested = 1;
            if (MainForm != nullptr && MainForm->Client != nullptr) MainForm->Client->Requests().RequestQuestHistory();
        }
        if (mode == kHistoryMode) {
            SetTitle(kQuestsText);
            mode = kQuestsMode;
        } else {
            SetTitle(kHistoryText);
            mode = kHistoryMode;
        }
        // The old offset counted lines of the other list.
        ResetScroll();
        Redraw();
    }
    if (OnClose(px, py)) {
        if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kCloseSound);
        Close();
    }
}

void QuestController::UpdateScrollHover(int px, int py) {
    if (scroll.Hover(px, py, x, y, ShownCount())) Redraw();
}

void QuestController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    // Taken before Follow; during a drag row stays -1, so the hover mark goes out.
    const bool dragging = drag.dragging != 0;
    UpdateScrollHover(px, py);
    if (drag.Follow(px, py, x, y)) Redraw();
    int row = -1;
    if (!dragging && px > x + 10 && px < x + 449 && py > y + 43 && py < y + 243) {
        const int v = py - y - kRowsTop;
        // 192 is twelve rows of 16. An offset of 40 gives row 2 if at least three lines exist. The
        // row counts from the top visible line, without topRow.
        if (v < 192 && v / kRowHeight < ShownCount()) row = v / kRowHeight;
    }
    if (row != hoveredRow) {
        hoveredRow = row;
        Redraw();
    }
    const unsigned char toggle = OnToggle(px, py), close = OnClose(px, py);
    if (toggle != toggleHover || close != closeHover) Redraw();
    toggleHover = toggle;
    closeHover = close;
}

void QuestController::MouseUp() {
    // A press may have started either a window drag or a thumb drag, so both are ended.
    drag.Stop();
    scroll.Release();
}
