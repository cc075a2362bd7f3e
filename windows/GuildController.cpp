/*
 * Drives one window whose `mode` decides what its list shows: a fixed menu, wrapped text with one
 * clickable line, or a housing page of text and links. A press goes through MouseDown to a row or
 * the link line, which then switches the page, opens a box for input or confirmation, or sends a
 * request. Text and links added from outside fill the lists that drawing and hit tests share.
 * Scroll arrows, thumb and row hits all work from `topLine`, so changing page has to bring it back
 * into the new page's range. A housing page can be answered once, as sending a link uses up
 * `housingSession`.
 */
#include "windows/GuildController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "windows/CrafterController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/SharedWindowGraphics.h"
#include "windows/ShopController.h"
#include "windows/WrappedTextStore.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using System::AnsiString;

const DragLimits GuildController::kDrag{10, 346, 8, 19};

namespace {

constexpr int kMenuRowHeight = 37, kMenuRowsTop = 50;
constexpr int kLineHeight = 16, kLinesTop = 47;
constexpr int kWidth = 284, kHeight = 290;
constexpr int kColumnLeft = 252, kColumnRight = 267;
constexpr int kUpTop = 44, kUpBottom = 59, kDownTop = 228, kDownBottom = 243;
// The thumb's offset runs from 0 to 152 below the band's top, so at its lowest it takes presses
// from 58 + 152 = 210 to 225, just short of the down arrow at 228.
constexpr int kThumbBandTop = 58, kThumbBandBottom = 229, kThumbHeight = 15;
constexpr int kRepeatDelay = 4;
constexpr int kClickSound = 4;
constexpr int kGoldItem = 1;
constexpr int kWarningKind = 4;
constexpr int kTextFace = 1, kTextSize = 8;
constexpr int kInputEdit = GameController::kInputEdit;
// The rank number is the second row of the member rank form, hence the first form edit plus one.
constexpr int kRankEdit = GameController::kFirstFormEdit + 1;
constexpr int kBackLink = 240, kCloseLink = 4;
constexpr int kHousingQuest = 32767;
// The fifth and sixth main rows and the requests they make.
constexpr int kRentRow = 4, kWarpRow = 5;
constexpr int kMainRows = 6;
// Indexed by `mode` for the four menus, so the order must follow kMainMenu to kLookupMenu. Six
// main rows against five visible ones is what makes the main menu scroll by one.
constexpr int kMenuRows[] = {kMainRows, 3, 5, 2};

// These getters pass null down the chain: a missing link higher up gives null at the end, so a
// caller has to test just the pointer it asked for.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }
InventoryController* Inventory() { return Panels() != nullptr ? Panels()->inventory : nullptr; }
Edits* Boxes() { return MainForm != nullptr ? MainForm->Edits : nullptr; }

PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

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

AnsiString DialogText(int n, bool body) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr
               ? MainForm->StringContainer->GetDialogText(n, body)
               : AnsiString();
}

AnsiString GoldName() {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem)
                                                                  : AnsiString();
}

// True implies that Status() is not null, which RunManagementRow relies on before it reads the
// rank and the tag.
bool InGuild() { return Status() != nullptr && Status()->IsInGuild(); }

// Every message box of this window is one button over a dialog text's title
// and body; the keys wait while it is open.
void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
    if (Edits* boxes = Boxes()) boxes->inputEnabled = 0;
}

void ShowDialog(int dialog) {
    ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(dialog, false), DialogText(dialog, true));
}

void AskDialog(int action, int dialog) {
    ShowBox(MessageBoxTypes::kYesNo, action, DialogText(dialog, false), DialogText(dialog, true));
}

// Takes the number of the prompt text; the action code comes back with the entered text, telling
// which request it was for.
void OpenInput(int action, int prompt, int filter, int maximum) {
    if (GameController* game = Game()) game->OpenInputBox(action, Text(prompt), filter, maximum);
}

// A guild tag: three letters or digits, upper case, no spaces.
void MakeTagBox() {
    // Must follow OpenInput, as it works on the edit of the box just opened and replaces the
    // filter given there.
    Edits* boxes = Boxes();
    if (boxes == nullptr) return;
    boxes->SetCharFilter(kInputEdit, 5);
    boxes->SetCaseMode(kInputEdit, 1);
    boxes->SetAllowSpaces(kInputEdit, 0);
    boxes->SetMaxLength(kInputEdit, 3);
}

void AddFormRow(int label, short filter, short maximum, short caseMode) {
    if (GameController* game = Game()) game->AddInputFormRow(Text(label), "", filter, maximum, caseMode, 0);
}

}  // namespace

GuildController::GuildController() : drag(kDrag) {}

int GuildController::WindowTextWidth(const AnsiString& text) {
    // Sets the face and size on the shared Fonts object and leaves them so; code that measures in
    // another font afterwards has to set its own. It is static so that it can serve as the default
    // `measure`.
    if (MainForm == nullptr || MainForm->Fonts == nullptr) return 0;
    ::Fonts& fonts = *MainForm->Fonts;
    fonts.face = kTextFace;
    fonts.size = kTextSize;
    return fonts.TextWidth(text);
}

void GuildController::Open(AnsiString name, int id) {
    // The windows sharing this window's background give way; only their
    // flags, as they have always been closed by one another.
    if (AnimationController* flow = Flow()) {
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->locker->open = 0;
        flow->law->open = 0;
        flow->learn->open = 0;
        flow->memo->open = 0;
        flow->inn->open = 0;
    }
    // The surfaces are created before the pictures are loaded into them. Close releases them
    // again, so an opened window should be ended through Close when no other window takes over the
    // background.
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    // Text, links and scroll position of the last visit must go before the main menu shows; held
    // arrows and drags are dropped too, or Tick would go on scrolling the new page.
    ClearText();
    upHeld = downHeld = thumbDragging = 0;
    drag.Stop();
    bankBalance = 0;
    mode = kMainMenu;
    title = name;
    dialogId = id;
    open = 1;
    Redraw();
}

// Zeroing the session makes a late ChooseHousingLink do nothing. The window's position is left
// alone, so the next opening finds it where it was.
void GuildController::Close() {
    open = 0;
    dialogId = -1;
    housingSession = 0;
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

void GuildController::AddText(AnsiString text, bool addBlankLine) {
    if (!text.IsEmpty() && text[1] == '*') linkRow = static_cast<int>(lines.size());
    for (AnsiString& line : WrappedTextStore::Wrap(text, kWrapWidth, measure, WrappedTextStore::OverWide::Cut))
        lines.push_back(std::move(line));
    if (addBlankLine) lines.emplace_back();
    Redraw();
}

// Leaves `mode` and the housing session alone, so callers set those themselves. It must run before
// a page's text is added, as it would wipe that text and its link row.
void GuildController::ClearText() {
    lines.clear();
    secondColumn.clear();
    housingLinks.clear();
    linkRow = 0;
    hoveredRow = -1;
    topLine = 0;
    thumbOffset = 0;
    backLink = 0;
}

// Starts an empty housing page; its text and links have to be added after this call. The session
// and both ids are kept because SendHousingLink returns them with the chosen link.
void GuildController::OpenHousing(int session, int idA, int idB) {
    ClearText();
    upHeld = downHeld = thumbDragging = 0;
    drag.Stop();
    mode = kHousingView;
    housingSession = session;
    housingIdA = idA;
    housingIdB = idB;
    Redraw();
}

// The two special links do not become rows, so they count neither in MenuRowCount nor in
// scrolling. The close link needs no flag, since HousingBack sends it whenever there is no back
// link.
void GuildController::AddHousingLink(int id, AnsiString text) {
    if (id == kCloseLink) return;
    if (id == kBackLink) {
        backLink = 1;
        return;
    }
    housingLinks.push_back({id, std::move(text)});
}

// A housing row holds two text lines, with the links below: 5 lines take (5 + 1) / 2 = 3 rows, and
// 4 links make 7 rows in all.
int GuildController::MenuRowCount() const {
    if (mode >= kMainMenu && mode <= kLookupMenu) return kMenuRows[mode];
    if (mode == kHousingView) return HousingTextRows() + static_cast<int>(housingLinks.size());
    return 0;
}

// The highest allowed `topLine`. The main menu hides 6 - 5 = 1 row and the other menus fit; a
// housing page of 7 rows gives 2, and a text of 14 lines gives 14 - 12 = 2.
int GuildController::ScrollLimit() const {
    if (mode == kMainMenu) return 1;
    if (mode <= kLookupMenu) return 0;
    if (mode == kHousingView) {
        const int rows = MenuRowCount();
        return rows >= kVisibleMenuRows + 1 ? rows - kVisibleMenuRows : 0;
    }
    const int n = static_cast<int>(lines.size());
    return n >= kVisibleLines + 1 ? n - kVisibleLines : 0;
}

void GuildController::SetTopLine(int n) {
    const int limit = ScrollLimit();
    // Clamping here lets ScrollUp and ScrollDown step past either end without checks of their own.
    n = std::clamp(n, 0, limit);
    if (n == topLine) return;
    topLine = n;
    thumbOffset = limit == 0 ? 0 : static_cast<int>(topLine * static_cast<double>(kThumbRange) / limit);
    // The hovered row counts from the top visible one, so after a scroll it would light a
    // different entry; the next mouse move finds it again.
    hoveredRow = -1;
    Redraw();
}

bool GuildController::IsHousingRowAvailable(int row) const {
    // Has to come first: -1 has every bit set and would otherwise pass both bit tests below. With
    // flags of 2, row 4 is unavailable and row 5 available.
    if (housingFlags == -1) return false;
    return (housingFlags & (row == kRentRow ? 1 : 2)) != 0;
}

// Sends each text page to the menu it was reached from. The bank page, the submenus and unlisted
// modes fall through to the main menu.
int GuildController::BackMode(int page) {
    switch (page) {
        case kJoinPage:
        case kLeavePage:
        case kCreatePage:
            return kMembershipMenu;
        case kInformationPage:
        case kMemberList:
            return kLookupMenu;
        case kDescriptionPage:
        case kRemovalPage:
        case kDisbandPage:
        case kRankPage:
            return kManagementMenu;
        default:
            return kMainMenu;
    }
}

void GuildController::GoBack() {
    ClearText();
    mode = BackMode(mode);
    Redraw();
}

// The countdown set by an arrow press is not renewed here: four ticks pass without scrolling, then
// a held arrow scrolls one line on every tick until MouseUp.
void GuildController::Tick() {
    if (repeatCountdown > 0) {
        --repeatCountdown;
        return;
    }
    if (upHeld) ScrollUp();
    if (downHeld) ScrollDown();
}

void GuildController::MouseDown(int px, int py, int) {
    if (InList(px, py)) {
        drag.Stop();
        if (IsMenuMode()) {
            // A false answer ends the whole press. Otherwise the same press still goes through the
            // scroll column and drag tests below.
            if (!PressMenuRow(py)) return;
        } else {
            // Pixels become a line by whole rows: with `topLine` 3, a press 80 below the window's
            // top gives 3 + (80 - 47) / 16 = 5.
            const int line = topLine + (py - y - kLinesTop) / kLineHeight;
            if (line == linkRow) {
                PlaySound(kClickSound);
                RunLinkRow();
            }
        }
    }
    // The column is tested before the drag, so a press on an arrow or the thumb does not also pick
    // up the window.
    if (px >= x + kColumnLeft && px <= x + kColumnRight) {
        PressScrollColumn(py);
    } else if (px >= x && px <= x + kWidth && py >= y && py <= y + kHeight && !thumbDragging) {
        drag.Start(px, py, x, y);
    }
}

bool GuildController::PressMenuRow(int py) {
    if (py < y + kMenuRowsTop) return false;
    // With `topLine` 1, a press 130 below the top gives 1 + (130 - 50) / 37 = row 3.
    const int row = topLine + (py - y - kMenuRowsTop) / kMenuRowHeight;
    // The list area reaches 242 pixels down but five rows end at 234, so the strip below yields a
    // sixth row that must be refused. The second test refuses presses under the last entry and
    // keeps the link index below in range.
    if (row >= topLine + kVisibleMenuRows || row >= MenuRowCount()) return false;
    bool goOn = true;
    switch (mode) {
        case kMainMenu:
            RunMainRow(row, goOn);
            break;
        case kMembershipMenu:
            RunMembershipRow(row);
            break;
        case kManagementMenu:
            RunManagementRow(row);
            break;
        case kLookupMenu:
            RunLookupRow(row);
            break;
        default: {  // the housing view: only its links answer, once a page
            // Text rows come first, so a negative index means a press on text. The session is
            // tested before the sound: once a link has been sent, further presses are silent until
            // another page opens.
            const int index = row - HousingTextRows();
            if (index >= 0 && housingSession != 0) {
                PlaySound(kClickSound);
                ChooseHousingLink(housingLinks[static_cast<std::size_t>(index)].id);
            }
            return false;
        }
    }
    Redraw();
    return goOn;
}

void GuildController::RunMainRow(int row, bool& goOn) {
    PacketOperator* requests = Requests();
    switch (row) {
        case 0:
        case 1:
        case 2:
            // The main menu may stand at row 1, while the menus entered here have a scroll limit
            // of 0 and must start at their first row.
            topLine = 0;
            mode = row == 0 ? kLookupMenu : row == 1 ? kMembershipMenu : kManagementMenu;
            break;
        case 3:
            if (!InGuild()) {
                ShowDialog(72);
            } else if (requests != nullptr) {
                // Only asks; `mode` stays at the main menu here.
                requests->RequestGuildBank(dialogId);
            }
            break;
        default:
            // Stops the press before the scroll column and the drag, for both housing rows.
            goOn = false;
            // Without housing the player is told so locally and no request goes out. Otherwise the
            // row picks the request: 4 sends 1 and 5 sends 2.
            if (housingFlags == -1) {
                if (InterfaceController* panels = Panels())
                    panels->ShowStatusMessage(kWarningKind,
                                              "Guild housing is unavailable from this server's Guild Master.");
            } else if (requests != nullptr) {
                requests->RequestGuildHousing(row == kRentRow ? 1 : 2);
            }
            break;
    }
}

void GuildController::EnterPage(int page, std::initializer_list<AnsiString> texts) {
    ClearText();
    mode = page;
    for (const AnsiString& text : texts) AddText(text, true);
}

// Joining and leaving can be read about by anyone, membership being tested when the link row is
// pressed. Creating is refused here already, and RunLinkRow tests it again.
void GuildController::RunMembershipRow(int row) {
    if (row == 0) {
        EnterPage(kJoinPage, {Text(187), Text(205), Text(206) + " " + Text(207), Text(208), Text(209)});
    } else if (row == 1) {
        EnterPage(kLeavePage, {Text(188), Text(210), Text(211), Text(212)});
    } else if (InGuild()) {
        ShowDialog(71);
    } else {
        EnterPage(kCreatePage, {Text(189), Text(213), Text(214), Text(215) + " " + GoldName(), Text(216)});
    }
}

void GuildController::RunManagementRow(int row) {
    const StatusController* status = Status();
    if (!InGuild()) {
        ShowDialog(72);
        return;
    }
    // Ranks count downwards in power here: a number above 1 is turned away from every management
    // row, 1 or lower goes on.
    if (status->guildRankNumber > 1) {
        ShowDialog(73);
        return;
    }
    PacketOperator* requests = Requests();
    // The first two rows send a request with the player's own guild tag and leave the menu
    // showing; the other three open a local page at once.
    switch (row) {
        case 0:
            if (requests != nullptr) requests->RequestGuildDescription(dialogId, status->guildTag);
            break;
        case 1:
            if (requests != nullptr) requests->RequestGuildRanks(dialogId, status->guildTag);
            break;
        case 2:
            EnterPage(kRankPage, {Text(194), Text(249), Text(250), Text(251)});
            break;
        case 3:
            EnterPage(kRemovalPage, {Text(203), Text(241), Text(242), Text(243)});
            break;
        default:
            EnterPage(kDisbandPage, {Text(195), Text(238), Text(239), Text(240)});
            break;
    }
}

void GuildController::RunLookupRow(int row) {
    // Both rows ask for a tag with the same prompt and differ only in the action code, which
    // decides what is looked up.
    OpenInput(row == 0 ? kLookupInfoInput : kMemberListInput, 228, 4, 3);
    MakeTagBox();
}

// Acts on the page being shown, so `mode` must still be the page whose text was pressed. Nothing
// is sent from here: each case opens a box or form whose action code carries the answer onward.
void GuildController::RunLinkRow() {
    GameController* game = Game();
    if (game == nullptr) return;
    switch (mode) {
        case kJoinPage:
            if (InGuild()) {
                ShowDialog(71);
                break;
            }
            // The second argument is the number of rows and must match the AddFormRow calls that
            // follow: two here and for the rank form, three for creating a guild.
            game->OpenInputForm(kJoinForm, 2, 5, 3, DialogText(79, false), DialogText(79, true));
            AddFormRow(218, 5, 3, 1);
            AddFormRow(225, 5, 14, 0);
            break;
        case kLeavePage:
            if (InGuild()) {
                AskDialog(kLeaveConfirm, 80);
            } else {
                ShowDialog(72);
            }
            break;
        case kCreatePage:
            if (InGuild()) {
                ShowDialog(71);
                break;
            }
            game->OpenInputForm(kCreateForm, 3, 3, 12, Text(189), Text(217));
            AddFormRow(218, 5, 3, 1);
            AddFormRow(219, 4, 24, 0);
            AddFormRow(220, 3, 240, 0);
            break;
        case kDescriptionPage:
            OpenInput(kDescriptionInput, 220, 4, 14);
            if (Edits* boxes = Boxes()) {
                boxes->SetCharFilter(kInputEdit, 5);
                boxes->SetCaseMode(kInputEdit, 5);
                boxes->SetAllowSpaces(kInputEdit, 0);
                boxes->SetMaxLength(kInputEdit, 14);
            }
            break;
        case kRemovalPage:
            OpenInput(kRemoveMemberInput, 244, 4, 14);
            break;
        case kDisbandPage:
            AskDialog(kDisbandConfirm, 92);
            break;
        case kBankPage: {
            InventoryController* inventory = Inventory();
            // A missing inventory counts as no gold and so ends in the refusal below. 999 gold is
            // refused and 1000 is enough; the amount box then gets the gold carried as its figure.
            const int gold = inventory != nullptr ? inventory->GetItemAmount(kGoldItem) : 0;
            if (gold < kLeastDeposit) {
                ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(97, false),
                        DialogText(97, true) + " " + GoldName());
                break;
            }
            game->OpenAmountBox(kDepositAmount, gold, kGoldItem, 0);
            if (inventory != nullptr) inventory->ready = 0;
            break;
        }
        case kRankPage:
            game->OpenInputForm(kMemberRankForm, 2, 3, 12, Text(194), Text(234));
            AddFormRow(252, 5, 14, 0);
            AddFormRow(253, 4, 1, 0);
            // Set after both rows are added, as it limits the second row's edit to a rank from 1
            // to 9.
            if (Edits* boxes = Boxes()) boxes->SetNumericRange(kRankEdit, 1, 9);
            break;
        default:  // the information page and the member list link nowhere
            break;
    }
}

void GuildController::PressScrollColumn(int py) {
    // The thumb goes first because the areas overlap: at offset 0 it begins at 58 while the up
    // arrow reaches 59, and there the thumb wins.
    if (py >= y + thumbOffset + kThumbBandTop && py <= y + thumbOffset + kThumbBandTop + kThumbHeight) {
        thumbDragging = 1;
        // Keeps the pointer's distance from the thumb's offset, so it does not jump under the
        // pointer. With y 15 and offset 40, a press at 120 stores 65; moving to 130 gives an
        // offset of 130 - 65 - 15 = 50.
        thumbGrab = py - (y + thumbOffset);
        DragScrollThumb(py);
    } else if (py >= y + kUpTop && py <= y + kUpBottom) {
        upHeld = 1;
        // The press itself scrolls one line at once, and the delay keeps a short click from
        // scrolling more.
        repeatCountdown = kRepeatDelay;
        ScrollUp();
    } else if (py >= y + kDownTop && py <= y + kDownBottom) {
        downHeld = 1;
        repeatCountdown = kRepeatDelay;
        ScrollDown();
    }
}

void GuildController::DragScrollThumb(int py) {
    const int limit = ScrollLimit();
    if (thumbDragging == 0 || limit == 0) return;
    const int raw = py - thumbGrab - y;
    // The thumb stays where the pointer puts it while the line is rounded to the nearest: with a
    // limit of 3, position 60 gives (180 + 76) / 152 = 1 and position 76 gives 2. On the main menu
    // the second row comes to the top from 76 on.
    const int pos = std::clamp(raw, 0, kThumbRange);
    // The main menu has one row to hide: the thumb snaps at its middle.
    const int top = mode == kMainMenu ? (raw > kThumbRange / 2 - 1 ? 1 : 0)
                                      : static_cast<int>(std::min<long long>(
                                            limit, (static_cast<long long>(pos) * limit + kThumbRange / 2) / kThumbRange));
    // The position is compared as well as the line, since the thumb can move several pixels before
    // the text scrolls.
    if (top == topLine && pos == thumbOffset) return;
    if (top != topLine) hoveredRow = -1;
    topLine = top;
    thumbOffset = pos;
    Redraw();
}

void GuildController::UpdateScrollHover(int px, int py) {
    const bool inColumn = px >= x + kColumnLeft && px <= x + kColumnRight;
    // Dragging pauses while the pointer is outside the column or band, but `thumbDragging` stays
    // set, so it resumes when the pointer returns with the button held.
    if (inColumn && py >= y + kThumbBandTop && py <= y + kThumbBandBottom) DragScrollThumb(py);
    const unsigned char up = inColumn && py >= y + kUpTop && py <= y + kUpBottom;
    const unsigned char down = inColumn && py >= y + kDownTop && py <= y + kDownBottom;
    if (up != upHover || down != downHover) Redraw();
    upHover = up;
    downHover = down;
}

void GuildController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    UpdateScrollHover(px, py);
    // Rows are not tested while the window itself is being dragged; the buttons are, whichever way
    // this goes.
    if (drag.Follow(px, py, x, y)) {
        Redraw();
    } else {
        HoverRow(px, py);
    }
    HoverButtons(px, py);
}

void GuildController::HoverRow(int px, int py) {
    int row = -1;
    const int v = py - y;
    if (InList(px, py)) {
        if (IsMenuMode()) {
            // 234 is the last pixel of five 37-pixel rows from 50, as 238 below is of twelve
            // 16-pixel lines from 47.
            if (v >= kMenuRowsTop && v <= 234) {
                row = (v - kMenuRowsTop) / kMenuRowHeight;
                // Rows past the end and a housing page's text rows do not light up: with three
                // text rows, row 3 is the first that can.
                if (row + topLine >= MenuRowCount() || (mode == kHousingView && row + topLine < HousingTextRows()))
                    row = -1;
            }
        } else if (v >= kLinesTop && v <= 238) {
            row = (v - kLinesTop) / kLineHeight;
            if (row + topLine >= static_cast<int>(lines.size())) row = -1;
        }
    }
    if (row == hoveredRow) return;
    hoveredRow = row;
    Redraw();
}

void GuildController::HoverButtons(int px, int py) {
    // The main menu has one centred button, while the other modes have a pair, so the close button
    // lies elsewhere there and back is off.
    const unsigned char right = mode == kMainMenu ? OnMenuClose(px, py) : OnClose(px, py);
    const unsigned char left = mode != kMainMenu && OnBack(px, py);
    if (right == rightHover && left == leftHover) return;
    rightHover = right;
    leftHover = left;
    Redraw();
}

void GuildController::MouseUp() {
    drag.Stop();
    upHeld = downHeld = 0;
    thumbDragging = 0;
}

// The session is taken and zeroed before sending, so a page gives one answer at most, even if no
// request object is there to carry it.
void GuildController::SendHousingLink(int link) {
    const int session = housingSession;
    housingSession = 0;
    if (PacketOperator* requests = Requests())
        requests->SendQuestDialogLink(housingIdA, kHousingQuest, housingIdB, link, session);
}

void GuildController::ChooseHousingLink(int link) {
    if (housingSession == 0) return;
    SendHousingLink(link);
}

// With a back link and a live session it sends that link and keeps the page up. Otherwise it
// closes a live session with link 4, returns to the main menu and asks for the guild master again.
void GuildController::HousingBack() {
    if (housingSession != 0 && backLink != 0) {
        SendHousingLink(kBackLink);
        return;
    }
    if (housingSession != 0) SendHousingLink(kCloseLink);
    mode = kMainMenu;
    ClearText();
    Redraw();
    // A negative index means no guild master has been asked for yet, so there is none to reopen.
    if (npcIndex >= 0) {
        if (PacketOperator* requests = Requests()) requests->RequestGuildOpen(npcIndex);
    }
}
