/*
 * Runs a message board window that shows either a list of posts or one post in two text boxes,
 * with mode choosing between them. LoadPosts takes the headings from the server, ReadPost opens
 * one and asks for its body if that is still empty, and SetPostBody fills the body in when it
 * comes. New and deleted posts change the local list at once and are then sent. Both views share
 * topLine and thumbOffset, so a change of view has to reset them. The mouse methods turn presses
 * into reading, scrolling or dragging, and Tick repeats a held arrow.
 */
#include "windows/MsgBoardController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/FileThemes.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "net/PayloadReader.h"
#include "windows/QuestController.h"
#include "windows/WindowEdits.h"
#include "world/GfxController.h"
#include "world/Players.h"

using morvane::net::PayloadReader;
using System::AnsiString;

const DragLimits MsgBoardController::kDrag{10, 146, 8, 19};

namespace {

constexpr int kScreenTag = 109;
constexpr int kChatEdit = 11, kAmountEdit = 13;
constexpr int kSubjectFilter = 2;
// kLastRowTop is measured from kRowsTop, not from the window: twelve rows of 16 cover offsets 0 to
// 191, and 191 / 16 = 11 is the last row.
constexpr int kRowHeight = 16, kRowsTop = 47, kLastRowTop = 191;
// The greatest thumb offset in each view. The list's thumb starts at 58 and the post's at 88, so
// both end at 210 (58 + 152, 88 + 122), above the down arrow at 228.
constexpr int kListThumbRange = 152, kPostThumbRange = 122;
constexpr int kRepeatDelay = 4;
// Lines back from the end: more than any body has, so the box shows its start.
constexpr int kScrollToStart = 10000;
constexpr int kPlaceholderText = 274, kNewAuthorText = 275;
constexpr int kNoSubjectDialog = 103, kNoBodyDialog = 104, kTooManyPostsDialog = 105;
constexpr int kButtonSound = 2, kCloseSound = 3;

// These three return null without a main form, so a non-null result also proves that MainForm can
// be used. Callers test the result because the member itself may be null.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
Edits* Boxes() { return MainForm != nullptr ? MainForm->Edits : nullptr; }
Client* Connection() { return MainForm != nullptr ? MainForm->Client : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

// Shows dialog n and then switches off input to the text boxes. If the game or the strings are
// absent it returns first, so the boxes are not left switched off with no message on screen.
void ShowNotice(int n) {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->game == nullptr || MainForm->StringContainer == nullptr) return;
    flow->game->ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone,
                               MainForm->StringContainer->GetDialogText(n, false),
                               MainForm->StringContainer->GetDialogText(n, true));
    if (Edits* boxes = Boxes()) boxes->inputEnabled = 0;
}

// A text the word filter empties is shown as stars, not as nothing.
AnsiString Censored(const AnsiString& text) {
    // Without a client the text passes unfiltered. Otherwise the result is never empty, which
    // matters to ReadPost: it takes an empty body as one not yet received.
    Client* client = Connection();
    if (client == nullptr) return text;
    AnsiString clean = client->CensorText(text);
    return clean.IsEmpty() ? AnsiString(MsgBoardController::kCensored) : clean;
}

AnsiString OwnName() {
    Client* client = Connection();
    if (client == nullptr || MainForm->Players == nullptr) return AnsiString();
    return MainForm->Players->GetName(client->GetPlayerId());
}

// SubString counts characters from 1, so the cut keeps characters 1 to count.
AnsiString Cut(const AnsiString& text, int count) { return text.Length() > count ? text.SubString(1, count) : text; }

// Rows or lines that do not fit. It is negative for a short list, 5 - 12 = -7, and zero when all
// just fit, so test it before dividing by it.
int Hidden(int n, int shown) { return n - shown; }

}  // namespace

MsgBoardController::MsgBoardController() : drag(kDrag) {}

// Shows the list view of the posts already held; it neither clears nor requests them.
void MsgBoardController::Open(int board) {
    // The quest list draws from the same picture.
    if (AnimationController* flow = Flow(); flow != nullptr && flow->quest != nullptr) flow->quest->open = 0;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateMsgBoardGraphics();
        MainForm->GfxController->LoadMsgBoardGraphics();
    }
    // Zero or less keeps the board chosen before.
    if (board > 0) boardId = board;
    // Mended: a board reopened over a post view kept boxes 20 and 21 on
    // screen under the list.
    if (InPostView()) HidePostEdits();
    mode = kList;
    composing = 0;
    topLine = 0;
    thumbOffset = 0;
    if (Edits* boxes = Boxes()) boxes->SetVisible(kAmountEdit, 0);
    open = 1;
    Redraw();
}

// The posts stay in memory, so the list needs no new load. The scroll is reset because topLine
// counted lines of the body until now.
void MsgBoardController::BackToList() {
    ResetScroll();
    mode = kList;
    composing = 0;
    hoveredRow = -1;
    HidePostEdits();
}

// One call undoes one level: from a post it only returns to the list, and the graphics stay loaded
// because the window is still open. They are freed only when the list itself closes.
void MsgBoardController::Close() {
    drag.Stop();
    if (InPostView()) {
        BackToList();
        Redraw();
        return;
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeMsgBoardGraphics();
    open = 0;
    hoveredRow = -1;
    WindowEdits::Restore();
    Redraw();
}

// Leaves the post view first, so that Close takes its second path and really shuts the window.
void MsgBoardController::CloseWhole() {
    if (open == 0 && !InPostView()) return;
    if (InPostView()) BackToList();
    Close();
}

// Leaves posts, boardId and nextLocalPost as they are; emptying the list is the work of
// ClearPosts.
void MsgBoardController::Reset() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeMsgBoardGraphics();
    open = 0;
    mode = kList;
    composing = 0;
    hoveredRow = -1;
    leftHover = rightHover = 0;
    ResetScroll();
    drag.Stop();
    x = kStartX;
    y = kStartY;
}

// Also lets go of the arrows and the thumb, so that a hold begun in one view does not go on
// scrolling the other.
void MsgBoardController::ResetScroll() {
    topLine = 0;
    thumbOffset = 0;
    upHeld = downHeld = 0;
    thumbDragging = 0;
}

// SubmitPost adds one before it uses the number, so the first local post after this gets 50001.
void MsgBoardController::ClearPosts() {
    posts.clear();
    nextLocalPost = kFirstLocalPost;
}

// Reads a board number, a post count and then three texts for each post. Posts are added behind
// those already held, so a fresh list needs ClearPosts first. Bodies are not part of this payload.
void MsgBoardController::LoadPosts(const AnsiString& payload) {
    if (payload.Length() < 2) return;
    PayloadReader reader(payload.str());
    boardId = reader.Number(1);
    const int count = reader.Number(1);
    // Mended: the count is the server's word, the texts are what came; a
    // count larger than the texts stops at the last whole post.
    for (int i = 0; i < count; ++i) {
        // Three separate statements, because C++ does not fix the order in which call arguments
        // are evaluated and the texts must be read in this order.
        const AnsiString id(reader.Text());
        const AnsiString author(reader.Text());
        const AnsiString subject(reader.Text());
        if (reader.Failed()) break;
        posts.emplace_back(Client::DecodeNumber(id), author, Censored(subject));
    }
}

// Stores the body with its post in any mode; a body for an unknown id is dropped.
void MsgBoardController::SetPostBody(const AnsiString& payload) {
    if (payload.Length() < 2) return;
    PayloadReader reader(payload.str());
    const int id = reader.Number(2);
    const AnsiString body = Censored(AnsiString(reader.Rest()));
    const auto post = std::find_if(posts.begin(), posts.end(), [id](const Msg& m) { return m.id == id; });
    if (post == posts.end()) return;
    post->body = body;
    // The answer may come after the reader went back or opened another post. The body is then only
    // kept, and ReadPost shows it next time without a request.
    if (mode != kReading || openPostId != id) return;
    shownBody = body;
    if (Edits* boxes = Boxes()) {
        boxes->SetText(kBodyEdit, body);
        boxes->SetPendingScroll(kBodyEdit, kScrollToStart);
    }
    Redraw();
}

// Opens a post by its index in posts, not by its id or its row on screen. The top players board
// and an index out of range do nothing.
void MsgBoardController::ReadPost(int index) {
    if (boardId == kTopPlayersBoard || index < 0 || index >= PostCount()) return;
    const Msg post = posts[static_cast<std::size_t>(index)];
    // Has to come before the boxes are made read-only and filled, since it removes the old ones
    // and puts starting text in the new.
    CreatePostEdits();
    Edits* boxes = Boxes();
    if (boxes != nullptr) {
        boxes->SetEditable(kSubjectEdit, 0);
        boxes->SetEditable(kBodyEdit, 0);
    }
    composing = 0;
    openPostId = post.id;
    shownAuthor = post.author;
    shownSubject = post.subject;
    shownBody = post.body;
    if (boxes != nullptr) boxes->SetText(kSubjectEdit, post.subject);
    // While the body is awaited, box 21 keeps the placeholder set by CreatePostEdits.
    if (post.body.IsEmpty()) {
        if (Client* client = Connection()) client->Requests().RequestBoardPost(boardId, post.id);
    } else if (boxes != nullptr) {
        boxes->SetText(kBodyEdit, post.body);
    }
    if (boxes != nullptr) boxes->SetPendingScroll(kBodyEdit, kScrollToStart);
    hoveredRow = -1;
    mode = kReading;
}

void MsgBoardController::CreatePostEdits() {
    Edits* boxes = Boxes();
    if (boxes != nullptr) {
        // Created once: a second pair under the first would take the clicks.
        boxes->RemoveEdit(kSubjectEdit);
        boxes->RemoveEdit(kBodyEdit);
        const int colour = MainForm->FileThemes != nullptr ? static_cast<int>(MainForm->FileThemes->POPUPEDITS) : 0;
        // MouseMove repeats these offsets, 144, 43 and 14, 74, when the window is dragged; change
        // them in both places.
        boxes->AddEdit(kSubjectEdit, kScreenTag, x + 144, y + 43, 302, 20);
        boxes->SetCharFilter(kSubjectEdit, kSubjectFilter);
        boxes->SetMaxLength(kSubjectEdit, kMaxSubject);
        boxes->AddEdit(kBodyEdit, kScreenTag, x + 14, y + 74, 431, 170);
        boxes->SetMultiLine(kBodyEdit, 1);
        boxes->SetMaxLength(kBodyEdit, kMaxBody);
        for (const int id : {kSubjectEdit, kBodyEdit}) {
            boxes->EnableChangeNotify(id);
            boxes->SetBackgroundVisible(id, 0);
            boxes->SetBorderVisible(id, 0);
            boxes->SetTextColor(id, colour);
        }
        boxes->SetText(kSubjectEdit, AnsiString());
        boxes->SetText(kBodyEdit, Text(kPlaceholderText));
        boxes->FocusEdit(kSubjectEdit);
    }
    // The list's topLine must not be taken for a line of the post.
    ResetScroll();
}

// Gives the focus back to the chat box, as the box that had it may be one of the two removed.
void MsgBoardController::HidePostEdits() {
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    boxes->RemoveEdit(kSubjectEdit);
    boxes->RemoveEdit(kBodyEdit);
    boxes->FocusEdit(kChatEdit);
}

// Compares in lower case on both sides, so "Ann" and "ANN" count as one author.
int MsgBoardController::CountPostsByAuthor(const AnsiString& name) const {
    const AnsiString wanted = name.LowerCase();
    return static_cast<int>(
        std::count_if(posts.begin(), posts.end(), [&](const Msg& m) { return m.author.LowerCase() == wanted; }));
}

// Puts the post at the head of the local list without waiting for an answer. The local id is not
// sent; the server gets only the board, the subject and the body, both already cut to 32 and 1200
// characters.
void MsgBoardController::SubmitPost(AnsiString subject, AnsiString body) {
    subject = Cut(subject, kMaxSubject);
    body = Cut(body, kMaxBody);
    ++nextLocalPost;
    Msg post(nextLocalPost, OwnName(), subject);
    post.body = body;
    posts.insert(posts.begin(), post);
    if (Client* client = Connection()) client->Requests().SendBoardPost(boardId, subject, body);
    HidePostEdits();
    ResetScroll();
    mode = kList;
    composing = 0;
    Redraw();
}

// The request goes out even if the id is not in the local list. Either way the window returns to
// the list.
void MsgBoardController::DeletePost(int postId) {
    const auto post = std::find_if(posts.begin(), posts.end(), [postId](const Msg& m) { return m.id == postId; });
    if (post != posts.end()) posts.erase(post);
    if (Client* client = Connection()) client->Requests().SendBoardDeletePost(boardId, postId);
    HidePostEdits();
    ResetScroll();
    mode = kList;
    composing = 0;
    Redraw();
}

void MsgBoardController::PressActionButton() {
    Edits* boxes = Boxes();
    if (mode == kList) {
        if (boardId == kTopPlayersBoard) return;
        // Two posts under the player's own name block a third; with one, a second may still be
        // written.
        if (CountPostsByAuthor(OwnName()) > 1) {
            ShowNotice(kTooManyPostsDialog);
            return;
        }
        PlaySound(kButtonSound);
        CreatePostEdits();
        // Clears the placeholder that CreatePostEdits has just put into the body.
        if (boxes != nullptr) {
            boxes->SetText(kSubjectEdit, AnsiString());
            boxes->SetText(kBodyEdit, AnsiString());
            boxes->FocusEdit(kSubjectEdit);
        }
        openPostId = -1;
        shownAuthor = Text(kNewAuthorText);
        shownSubject = AnsiString();
        shownBody = AnsiString();
        composing = 1;
        mode = kWriting;
        Redraw();
        return;
    }
    if (mode == kReading) {
        Client* client = Connection();
        // Deleting needs an admin level above zero; for others the press does nothing and makes no
        // sound.
        if (client == nullptr || client->GetAdminLevel() <= 0) return;
        PlaySound(kButtonSound);
        if (boxes != nullptr) {
            boxes->SetEditable(kSubjectEdit, 0);
            boxes->SetEditable(kBodyEdit, 0);
        }
        DeletePost(openPostId);
        return;
    }
    if (mode != kWriting || composing == 0 || boxes == nullptr) return;
    const AnsiString subject = boxes->GetText(kSubjectEdit);
    const AnsiString body = boxes->GetText(kBodyEdit);
    // With both boxes empty both notices are requested, subject first. The view stays in writing
    // mode, so what was typed is kept.
    if (subject.IsEmpty()) ShowNotice(kNoSubjectDialog);
    if (body.IsEmpty()) ShowNotice(kNoBodyDialog);
    if (subject.IsEmpty() || body.IsEmpty()) return;
    PlaySound(kButtonSound);
    boxes->SetEditable(kSubjectEdit, 0);
    boxes->SetEditable(kBodyEdit, 0);
    SubmitPost(subject, body);
}

void MsgBoardController::PressCloseButton() {
    PlaySound(kCloseSound);
    Close();
}

void MsgBoardController::StepUp() {
    if (!InPostView()) {
        const int n = PostCount();
        if (n <= kVisibleRows || topLine <= 0) return;
        --topLine;
        // The division is done in double, as whole numbers would give 0 until the last row. With
        // 20 posts 8 are hidden, so topLine 3 gives 3 / 8 * 152 = 57.
        thumbOffset = static_cast<int>(static_cast<double>(topLine) / Hidden(n, kVisibleRows) * kListThumbRange);
        Redraw();
        return;
    }
    // The box scrolls itself, and PostScrolled then reads back where it ended.
    if (Edits* boxes = Boxes()) boxes->ScrollUp(kBodyEdit);
    PostScrolled();
}

void MsgBoardController::StepDown() {
    if (!InPostView()) {
        const int n = PostCount();
        // Covers short lists too: with 5 posts 0 >= -7 returns, and with 12 so does 0 >= 0, so the
        // division below never meets zero.
        if (topLine >= Hidden(n, kVisibleRows)) return;
        ++topLine;
        thumbOffset = static_cast<int>(static_cast<double>(topLine) / Hidden(n, kVisibleRows) * kListThumbRange);
        Redraw();
        return;
    }
    if (Edits* boxes = Boxes()) boxes->ScrollDown(kBodyEdit);
    PostScrolled();
}

// The bar follows box 21, whose offset counts lines back from its end.
void MsgBoardController::PostScrolled() {
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    const int visible = boxes->GetVisibleLineCount(kBodyEdit);
    const int lines = boxes->GetLineCount(kBodyEdit);
    const int offset = boxes->GetScrollOffset(kBodyEdit);
    topLine = 0;
    thumbOffset = 0;
    if (visible < lines) {
        const int hidden = lines - visible;
        // Turns lines from the end into lines from the start: with 40 lines, 10 visible and an
        // offset of 20, topLine is 30 - 20 = 10. The cap keeps a larger offset, such as
        // kScrollToStart, from giving a negative line.
        topLine = hidden - std::min(offset, hidden);
        thumbOffset = static_cast<int>(static_cast<double>(topLine) / hidden * kPostThumbRange);
    }
    Redraw();
}

void MsgBoardController::FollowThumb(int py) {
    if (!InPostView()) {
        // thumbGrab was taken against y + thumbOffset, so this is the thumb's new offset. With y
        // 16 and the thumb at 50, a press at 130 gives a grab of 64; moving to 140 gives 140 - 64
        // - 16 = 60, which for 20 posts is row 8 * 60 / 152 = 3.
        const int pos = std::clamp(py - thumbGrab - y, 0, kListThumbRange);
        const int n = PostCount();
        if (n > kVisibleRows)
            topLine = static_cast<int>(static_cast<long long>(n - kVisibleRows) * pos / kListThumbRange);
        // The thumb stays under the mouse and does not snap to the row's exact place; the next
        // arrow step does that.
        thumbOffset = pos;
        Redraw();
        return;
    }
    const int pos = std::clamp(py - thumbGrab - y, 0, kPostThumbRange);
    if (Edits* boxes = Boxes()) {
        const int visible = boxes->GetVisibleLineCount(kBodyEdit);
        const int lines = boxes->GetLineCount(kBodyEdit);
        if (visible < lines) {
            const int line = (lines - visible) * pos / kPostThumbRange;
            if (line != topLine) {
                topLine = line;
                // The box counts from its end, so the line is turned round: with 30 hidden lines
                // and pos 40, line is 30 * 40 / 122 = 9 and the offset is 21.
                boxes->SetScrollOffset(kBodyEdit, lines - visible - line);
            }
        }
    }
    thumbOffset = pos;
    Redraw();
}

void MsgBoardController::Tick() {
    // The press has already made one step. Four ticks then only count down, and from the fifth on
    // each tick steps while the arrow is held.
    if (holdDelay > 0) {
        --holdDelay;
        return;
    }
    if (upHeld != 0) StepUp();
    if (downHeld != 0) StepDown();
}

void MsgBoardController::ScrollUp() { StepUp(); }
void MsgBoardController::ScrollDown() { StepDown(); }

void MsgBoardController::MouseUp() {
    drag.Stop();
    upHeld = downHeld = 0;
    thumbDragging = 0;
}

// The rows are tried first, then the scroll column, and only a press neither of them took can
// start a drag.
void MsgBoardController::MouseDown(int px, int py, int button) {
    if (button < 0 || button > 1) return;
    const int dy = py - y - kRowsTop;
    // Mended: the press used to select by (py - y - 47) / 16 over the whole
    // window's height, so the title bar or the band of the buttons opened
    // posts scrolled out of sight; only the drawn rows select.
    if (mode == kList && px >= x && px <= x + 282 && py > y + 43 && dy <= kLastRowTop) {
        // With y 16, a press at 100 gives dy 37 and row 2; with topLine 3 that opens post 5. Just
        // above the rows dy can be -1 to -3, which division rounds to row 0.
        const int index = dy / kRowHeight + topLine;
        if (index >= 0 && index < PostCount()) {
            ReadPost(index);
            Redraw();
            topLine = 0;
            thumbOffset = 0;
            return;
        }
    }
    if (PressColumn(px, py)) return;
    // Mended: any press the router handed over dragged the window, even one
    // far outside it.
    if (Inside(px, py)) drag.Start(px, py, x, y);
}

// Returns true when the press was used, which keeps MouseDown from also dragging the window.
bool MsgBoardController::PressColumn(int px, int py) {
    if (px < x + 449 || px > x + 464) return false;
    const int thumbTop = InPostView() ? 88 : 58;
    const int upTop = InPostView() ? 74 : 44;
    // Tested before the up arrow because the two overlap by two pixels when the thumb is at the
    // top: in the list the arrow covers 44 to 59 and the thumb starts at 58. The thumb wins there.
    if (py >= y + thumbTop + thumbOffset && py <= y + thumbTop + 15 + thumbOffset) {
        thumbDragging = 1;
        thumbGrab = py - (y + thumbOffset);
        FollowThumb(py);
        return true;
    }
    if (py >= y + upTop && py <= y + upTop + 15) {
        upHeld = 1;
        holdDelay = kRepeatDelay;
        StepUp();
        return true;
    }
    if (py >= y + 228 && py <= y + 243) {
        downHeld = 1;
        holdDelay = kRepeatDelay;
        StepDown();
        return true;
    }
    return false;
}

void MsgBoardController::HoverColumn(int px, int py) {
    const bool column = px >= x + 449 && px <= x + 464;
    const int bandTop = InPostView() ? 88 : 58;
    // Outside the column or its band the thumb waits but stays held, and follows again when the
    // mouse returns before MouseUp.
    if (column && thumbDragging != 0 && py >= y + bandTop && py <= y + 229) FollowThumb(py);
    const int upTop = InPostView() ? 73 : 44;
    const unsigned char up = column && py >= y + upTop && py <= y + (InPostView() ? 89 : 59);
    const unsigned char down = column && py >= y + 228 && py <= y + 243;
    if (up != upHover || down != downHover) Redraw();
    upHover = up;
    downHover = down;
}

// hoveredRow is the row on screen, 0 to 11, or -1 for none; topLine is added only to check that a
// post lies there.
void MsgBoardController::HoverRow(int px, int py) {
    int row = -1;
    const int dy = py - y - kRowsTop;
    if (mode == kList && drag.dragging == 0 && px > x + 17 && px < x + 467 && py > y + 43 && py < y + 243 &&
        dy <= kLastRowTop && dy / kRowHeight + topLine < PostCount())
        row = dy / kRowHeight;
    if (row != hoveredRow) Redraw();
    hoveredRow = row;
}

void MsgBoardController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    HoverColumn(px, py);
    // Moves x and y, so the row and button tests below use the window's new place.
    if (drag.Follow(px, py, x, y)) {
        if (Edits* boxes = Boxes()) {
            boxes->SetPosition(kSubjectEdit, x + 144, y + 43);
            boxes->SetPosition(kBodyEdit, x + 14, y + 74);
        }
        Redraw();
    }
    HoverRow(px, py);
    const unsigned char left = OnLeftButton(px, py), right = OnRightButton(px, py);
    if (left != leftHover || right != rightHover) Redraw();
    leftHover = left;
    rightHover = right;
}
