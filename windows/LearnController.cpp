/*
 * Shows what a master teaches and asks for confirmation before a skill is learned, forgotten or
 * the character reset. After Open, AddSkill fills the offers; the menu leads to the list, to an
 * input box or to the reset text, and a press on an offer leads to its details or to the
 * requirement checks of TryLearn. Nothing is sent from here: the last step is a box with an action
 * number. Offers live in one vector that the list, hover and tooltip index by top row plus screen
 * row, so whatever changes the vector must also drop the hovered row.
 */
#include "windows/LearnController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/SharedWindowGraphics.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

// The offer list and the text pages share one scroll column and differ only in how many rows fit,
// so both sets of numbers are built here.
constexpr ScrollNumbers TextWindowScroll(int visibleRows) {
    return {
        .visibleRows = visibleRows,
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
        .follow = ThumbFollow::ColumnAndBand,
        .bandTop = 58,
        .bandBottom = 229,
    };
}

constexpr int kRowHeight = 37, kRowsTop = 50;
constexpr int kLineHeight = 16, kLinesTop = 47;
constexpr int kDetailsLeft = 76, kDetailsRight = 139;
constexpr int kLowerHalf = 18;
constexpr int kGoldItem = 1;
constexpr int kHoverKind = 4;
constexpr int kPressSound = 4, kButtonSound = 3;
constexpr int kNoOffersDialog = 126, kForgetDialog = 127, kNotMetDialog = 130, kLearnDialog = 131;
constexpr int kResetDialog = 132, kWrongClassDialog = 136;
constexpr int kForgetFilter = 3, kForgetLength = 32;
constexpr int kRequiredSkillText = 299, kLevelText = 340;
constexpr int kResetTexts[] = {348, 349, 350, 351, 352};

// A stat minimum: the offer's field, the status panel's slot (strength,
// intelligence, wisdom, agility, constitution, charisma), its details label
// and its status-line tag. Rows in the order both texts list them.
struct StatRow {
    // A pointer to member lets one loop read each minimum from an offer, so Summary, Details and
    // RequirementsMet cannot differ in the stats they cover.
    int LearnItem::*minimum;
    int slot;
    int label;
    const char* tag;
};
// clang-format off
constexpr StatRow kStats[] = {
    {&LearnItem::strength,     0, 341, " STR, "},
    {&LearnItem::intelligence, 1, 342, " INT, "},
    {&LearnItem::wisdom,       2, 343, " WIS, "},
    {&LearnItem::agility,      3, 344, " AGI, "},
    {&LearnItem::constitution, 4, 345, " CON, "},
    {&LearnItem::charisma,     5, 346, " CHA, "},
};
// clang-format on

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
// Each accessor tests the link before it, so callers have one pointer to check instead of the
// whole chain.
GameController* Game() { return Flow() != nullptr ? Flow()->game : nullptr; }
InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }
StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }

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

// Skill ids count from 1 and the records from 0.
AnsiString SkillName(int skill) {
    return MainForm != nullptr && MainForm->SkillValues != nullptr ? MainForm->SkillValues->GetSkill(skill - 1)->name
                                                                   : AnsiString();
}

// Class 0 asks for no class; without the test the clamped lookup would name
// the first class instead.
AnsiString ClassName(int classId) {
    if (classId <= 0 || MainForm == nullptr || MainForm->ClassValues == nullptr) return AnsiString();
    return MainForm->ClassValues->GetRecord(classId - 1)->name;
}

AnsiString GoldName() {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem)
                                                                  : AnsiString();
}

// Used for message boxes, which are answered by a button. The forget box takes typed text and is
// opened without this.
void TypingOff() {
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
    TypingOff();
}

void ShowDialog(int dialog) {
    ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(dialog, false), DialogText(dialog, true));
}

// A missing status panel reads as 0, which fails any positive minimum.
int Stat(int slot) { return Status() != nullptr ? Status()->stats[slot] : 0; }

}  // namespace

const ScrollNumbers LearnController::kRowScroll = TextWindowScroll(kVisibleRows);
const ScrollNumbers LearnController::kLineScroll = TextWindowScroll(kVisibleLines);
const DragLimits LearnController::kDrag{10, 346, 8, 19};

LearnController::LearnController() : tooltip(68, 50, 2), rowScroll(kRowScroll), lineScroll(kLineScroll), drag(kDrag) {
    tooltip.SetFlipEdge(630, 63);
}

// Offers mix skills and spells under one number, so both panels are asked. Without panels nothing
// counts as known.
bool LearnController::Knows(int skill) {
    const InterfaceController* panels = Panels();
    return panels != nullptr && ((panels->skills != nullptr && panels->skills->HasSkill(skill)) ||
                                 (panels->spells != nullptr && panels->spells->HasSpell(skill)));
}

void LearnController::Open(AnsiString name, int dialog) {
    // The windows sharing this window's background give way; only their
    // flags, as they have always been closed by one another.
    if (AnimationController* flow = Flow()) {
        // These pointers are used untested: each window must exist whenever the animation
        // controller does.
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->locker->open = 0;
        flow->law->open = 0;
        flow->guild->open = 0;
        flow->memo->open = 0;
        flow->inn->open = 0;
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    title = name;
    dialogId = dialog;
    rowScroll.Reset();
    lineScroll.Reset();
    rowScroll.Release();
    lineScroll.Release();
    drag.Stop();
    page = kMenu;
    hoveredRow = -1;
    // A tooltip left from a visit ended by the logout would darken the texts.
    tooltip.Hide();
    // Offers of the last visit are dropped here, so AddSkill has to be called after Open, not
    // before.
    offers.clear();
    listLength = 0;
    open = 1;
    Redraw();
}

void LearnController::AddSkill(int kind, int skill, int level, int classId, int cost, int skill1, int skill2,
                               int skill3, int skill4, int strength, int wisdom, int intelligence, int agility,
                               int constitution, int charisma) {
    // Only entries of kind 1 become offers. A skill already listed keeps its first entry, and one
    // the player knows is left out.
    if (kind != 1) return;
    if (std::any_of(offers.begin(), offers.end(), [skill](const LearnItem& e) { return e.skill == skill; })) return;
    if (Knows(skill)) return;
    // The values are matched to fields by position, with wisdom before intelligence, while kStats
    // has them the other way round. All are ints, so a changed field order in LearnItem would swap
    // minimums without an error.
    offers.push_back({skill,
                      level,
                      classId,
                      cost,
                      {skill1, skill2, skill3, skill4},
                      strength,
                      wisdom,
                      intelligence,
                      agility,
                      constitution,
                      charisma});
}

void LearnController::RemoveSkill(int skill) {
    const auto offer =
        std::find_if(offers.begin(), offers.end(), [skill](const LearnItem& e) { return e.skill == skill; });
    if (offer == offers.end()) return;
    offers.erase(offer);
    // Mended: the list kept scrolling over its old length, so the last rows
    // could scroll out into nothing.
    if (page == kList) {
        listLength = OfferCount();
        rowScroll.Fit(listLength);
    }
    // Another offer may now lie under the pointer in the same row. HoverRow stops early when the
    // row is unchanged, so without the -1 the next move would not announce the new offer.
    hoveredRow = -1;
    tooltip.Hide();
    Redraw();
}

// Releases every hold on the mouse as well as the graphics, so that no drag or thumb carries over
// into a later visit.
void LearnController::Close() {
    tooltip.Hide();
    open = 0;
    dialogId = -1;
    drag.Stop();
    rowScroll.Release();
    lineScroll.Release();
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

void LearnController::ClearText() {
    lines.Clear();
    hoveredRow = 0;
    lineScroll.Reset();
}

void LearnController::AddText(const AnsiString& text, bool blankAfter) {
    // An empty text stands for an empty line of its own.
    if (text.IsEmpty()) {
        // Lines and tags are parallel lists: each line pushed by hand needs its tag, or later tags
        // would belong to the wrong lines.
        lines.lines.emplace_back();
        lines.tags.push_back(0);
    } else if (measure) {
        // Text is added with the measure function when one is set and by the store's own default
        // otherwise.
        lines.Add(text, false, measure);
    } else {
        lines.Add(text, false);
    }
    if (blankAfter) {
        lines.lines.emplace_back();
        lines.tags.push_back(0);
    }
    Redraw();
}

void LearnController::Tick() {
    if (Scroll().Tick(ScrollCount())) Redraw();
}

void LearnController::ScrollUp() {
    if (Scroll().LineUp(ScrollCount())) Redraw();
}

void LearnController::ScrollDown() {
    if (Scroll().LineDown(ScrollCount())) Redraw();
}

void LearnController::MouseUp() {
    drag.Stop();
    rowScroll.Release();
    lineScroll.Release();
}

// Builds the one-line form for the status line. The tags carry their own commas, so unused stats
// leave no gap: level 10, strength 20 and cost 500 give the name, then "10 LVL, 20 STR, 500" and
// the gold's name. The class follows only if the offer asks for one.
AnsiString LearnController::Summary(const LearnItem& offer) {
    AnsiString line = Client::Capitalize(SkillName(offer.skill)) + " " + AnsiString(offer.level) + " LVL, ";
    for (const StatRow& stat : kStats)
        if (offer.*stat.minimum > 0) line += AnsiString(offer.*stat.minimum) + stat.tag;
    line += AnsiString(offer.cost) + " " + GoldName();
    if (offer.classId > 0) line += ", " + ClassName(offer.classId);
    return line;
}

std::vector<AnsiString> LearnController::Details(const LearnItem& offer) {
    AnsiString className = ClassName(offer.classId);
    // An empty name covers both an offer open to each class and a class table that is not loaded.
    if (className.IsEmpty()) className = "All";
    std::vector<AnsiString> texts = {Client::Capitalize(SkillName(offer.skill)) + " [" + className + "]", ""};
    bool anyRequired = false;
    for (const int required : offer.requiredSkills) {
        if (required <= 0) continue;
        texts.push_back(Text(kRequiredSkillText) + ": " + SkillName(required));
        anyRequired = true;
    }
    // The blank line closes the block of required skills, so it is added only when that block has
    // a line.
    if (anyRequired) texts.emplace_back();
    for (const StatRow& stat : kStats)
        if (offer.*stat.minimum > 0) texts.push_back(AnsiString(offer.*stat.minimum) + "  " + Text(stat.label));
    texts.emplace_back();
    texts.push_back(AnsiString(offer.level) + " " + Text(kLevelText));
    texts.push_back(AnsiString(offer.cost) + " " + GoldName());
    return texts;
}

// A class limit also admits classes descended from the one named. If the class table is missing,
// only the exact class passes.
bool LearnController::ClassAllows(const LearnItem& offer, int classId) {
    if (offer.classId <= 0 || classId == offer.classId) return true;
    return MainForm != nullptr && MainForm->ClassValues != nullptr &&
           MainForm->ClassValues->IsDescendantOf(classId, offer.classId);
}

// Checks everything but the class, which TryLearn tests first. Gold comes from the inventory,
// level and stats from the status panel; a missing source counts as 0. Reaching a minimum exactly
// is enough, and required skill slots of 0 or less are empty and count as met.
bool LearnController::RequirementsMet(const LearnItem& offer) {
    const InterfaceController* panels = Panels();
    const int gold =
        panels != nullptr && panels->inventory != nullptr ? panels->inventory->GetItemAmount(kGoldItem) : 0;
    const int level = Status() != nullptr ? Status()->level : 0;
    if (gold < offer.cost || level < offer.level) return false;
    for (const StatRow& stat : kStats)
        if (Stat(stat.slot) < offer.*stat.minimum) return false;
    return std::all_of(std::begin(offer.requiredSkills), std::end(offer.requiredSkills),
                       [](int required) { return required <= 0 || Knows(required); });
}

void LearnController::MouseDown(int px, int py, int button) {
    if (button < 0 || button > 1) return;
    // A drag whose release was never heard ends before the new press is judged.
    drag.Stop();
    if (InRows(px, py)) {
        if (page == kReset) {
            const int line = lineScroll.topRow + (py - y - kLinesTop) / kLineHeight;
            if (line == lines.MarkedRow()) {
                PlaySound(kPressSound);
                ShowBox(MessageBoxTypes::kYesNo, kResetConfirm, DialogText(kResetDialog, false),
                        DialogText(kResetDialog, true));
            }
        } else {
            // Used for the list and the menu; on the details page a press in the rows matches
            // neither branch below and does nothing here.
            const int row = rowScroll.topRow + (py - y - kRowsTop) / kRowHeight;
            if (page == kList && row >= 0 && row < OfferCount()) {
                PressOffer(offers[static_cast<std::size_t>(row)], px, py);
            } else if (page == kMenu) {
                PressMenu(row);
            }
        }
    }
    if (open == 0) return;
    bool changed = false;
    const bool thumb = Scroll().Press(px, py, x, y, ScrollCount(), changed);
    if (changed) Redraw();
    // A press that took the scroll thumb must not drag as well, or the window would move along
    // with the thumb.
    if (!thumb && Inside(px, py)) drag.Start(px, py, x, y);
}

void LearnController::PressOffer(const LearnItem& offer, int px, int py) {
    // The confirmation box carries only an action number and texts, so this field is what keeps
    // the skill that was pressed.
    selectedSkill = offer.skill;
    // Details need the middle columns and the lower half of a row. At 110 below the top, 60 / 37
    // is row 1 and 60 % 37 is 23, above 18, so the details open; at 90 the remainder is 3 and the
    // press tries to learn.
    const bool details =
        px >= x + kDetailsLeft && px <= x + kDetailsRight && (py - y - kRowsTop) % kRowHeight > kLowerHalf;
    if (details) {
        ShowDetails(offer);
    } else {
        TryLearn(offer);
    }
}

// The class is tested first because its refusal names the class needed, while the other shortfalls
// share one general message.
void LearnController::TryLearn(const LearnItem& offer) {
    const int classId = Status() != nullptr ? Status()->classId : 0;
    if (!ClassAllows(offer, classId)) {
        ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(kWrongClassDialog, false),
                DialogText(kWrongClassDialog, true) + " " + ClassName(offer.classId) + ".");
    } else if (RequirementsMet(offer)) {
        ShowBox(MessageBoxTypes::kYesNo, kLearnConfirm, DialogText(kLearnDialog, false),
                DialogText(kLearnDialog, true) + " " + SkillName(offer.skill) + "?");
    } else {
        ShowDialog(kNotMetDialog);
    }
}

// The common way into both text pages. The old lines go before the new are added, and ClearText
// also resets the line scroll, so a page opens at its top.
void LearnController::EnterLines(int newPage, const std::vector<AnsiString>& texts, bool blankAfter) {
    tooltip.Hide();
    ClearText();
    for (const AnsiString& text : texts) AddText(text, blankAfter);
    page = newPage;
    Redraw();
}

// The details bring their own blank lines as empty texts, so none is added after each.
void LearnController::ShowDetails(const LearnItem& offer) { EnterLines(kDetails, Details(offer), false); }

void LearnController::PressMenu(int row) {
    if (row == 0) {
        if (offers.empty()) {
            ShowDialog(kNoOffersDialog);
            return;
        }
        // The length is counted on entry, since AddSkill does not keep it up to date. An empty
        // list is never entered from the menu.
        listLength = OfferCount();
        rowScroll.Reset();
        hoveredRow = -1;
        page = kList;
        Redraw();
    } else if (row == 1) {
        if (GameController* game = Game())
            game->OpenInputBox(kForgetInput, DialogText(kForgetDialog, true), kForgetFilter, kForgetLength);
    } else if (row == 2) {
        std::vector<AnsiString> texts;
        for (const int n : kResetTexts) texts.push_back(Text(n));
        EnterLines(kReset, texts, true);
    }
}

// Goes up one level: the list and the reset text lead to the menu, the details to the list.
// Leaving for the menu resets the row scroll, which menu presses also add to their row.
void LearnController::Back() {
    if (page == kList || page == kReset) {
        listLength = 0;
        ClearText();
        rowScroll.Reset();
        hoveredRow = -1;
        tooltip.Hide();
        page = kMenu;
    } else if (page == kDetails) {
        // The list comes back where it was left.
        hoveredRow = -1;
        page = kList;
    }
    Redraw();
}

void LearnController::PressButtons(int px, int py) {
    // The last argument is false on the menu, which has no level above it to go back to.
    switch (buttons.HitTest(px, py, x, y, page != kMenu)) {
        case ButtonPair::Hit::Close:
            PlaySound(kButtonSound);
            Close();
            return;
        case ButtonPair::Hit::Back:
            PlaySound(kButtonSound);
            Back();
            return;
        case ButtonPair::Hit::None:
            return;
    }
}

void LearnController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    if (Scroll().Hover(px, py, x, y, ScrollCount())) Redraw();
    // Read before Follow so that the move is judged by how it began. A move that began as a drag
    // does not hover rows, and any row marked before is cleared.
    const bool dragged = drag.dragging != 0;
    if (drag.Follow(px, py, x, y)) Redraw();
    if (!dragged && InRows(px, py)) {
        // The row must be settled first, since ShowTooltip picks the offer by hoveredRow.
        HoverRow(py);
        ShowTooltip(px);
    } else if (hoveredRow != -1) {
        hoveredRow = -1;
        Redraw();
    }
    if (buttons.Hover(px, py, x, y, page != kMenu)) Redraw();
}

// Finds the screen row under the pointer, not the offer's index, and leaves -1 where nothing is
// listed. Redraw and status line follow only when the row changes, so moving within a row does not
// repeat the message.
void LearnController::HoverRow(int py) {
    const int d = py - y;
    int row = -1;
    if (page == kMenu) {
        // Keeps the menu to three rows: 110 / 37 is 2, while 111 would give row 3.
        if (d - kRowsTop <= 110) row = (d - kRowsTop) / kRowHeight;
    } else if (page == kList) {
        const int r = (d - kRowsTop) / kRowHeight;
        // At 234 the row is 184 / 37, which is 4, the fifth and last; 235 would give 5. The count
        // test drops rows below the last offer.
        if (d < 235 && rowScroll.topRow + r < OfferCount()) row = r;
    } else {
        const int r = (d - kLinesTop) / kLineHeight;
        // The same limit for texts: 191 / 16 is 11, the twelfth line, and 192 would give 12.
        if (d - kLinesTop <= 191 && lineScroll.topRow + r < LineCount()) row = r;
    }
    if (row == hoveredRow) return;
    hoveredRow = row;
    if (page == kList && row >= 0) {
        if (InterfaceController* panels = Panels())
            panels->ShowStatusMessage(kHoverKind, Summary(offers[static_cast<std::size_t>(rowScroll.topRow + row)]));
    }
    Redraw();
}

void LearnController::ShowTooltip(int px) {
    // The tooltip belongs to the strip left of the details column. HoverRow has already refused
    // rows past the last offer, so the index below stays inside the vector.
    if (px < x + kDetailsLeft && hoveredRow >= 0 && page == kList) {
        tooltip.SetAnchorX(x);
        // The anchor moves down with the hovered row: row 2 puts it 74 below the window's top.
        tooltip.SetAnchorY(y + kRowHeight * hoveredRow);
        tooltip.ShowSpell(offers[static_cast<std::size_t>(rowScroll.topRow + hoveredRow)].skill);
        Redraw();
    } else if (tooltip.Hide()) {
        Redraw();
    }
}
