/*
 * Runs the menu screens' timed and dragged state. A regular tick repeats held scroll arrows,
 * rotates the background, counts down flashes and moves the recovery and activation waits on to
 * their code screens; those steps clear the edit boxes, switch the screen, load its picture and
 * add new boxes. A mouse press records what was grabbed, each move applies it through clamped
 * positions, and StopDragging ends it. The text window must be opened before its lines are added,
 * because opening empties the list. The form and its parts are reached through small helpers that
 * do nothing, or hand back null, when the form is absent.
 */
#include "app/MenuController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "interface/Edits.h"
#include "runtime/compat/RandomState.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MenuGraphics.h"

namespace {

using System::AnsiString;

// Menu screens (sub-states of the menu mode) the controller opens or watches.
constexpr int kMainMenu = 1;
constexpr int kRecoverScreen = 9;
constexpr int kActivationScreen = 10;

// Edit boxes on the menu screens belong to screen group 2.
constexpr int kMenuEditScreen = 2;
constexpr int kEditHeight = 20;

// The pad's cells, row by row.
constexpr char kPadLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kPadSoundOdd = 2;
constexpr int kPadSoundEven = 3;

// Background rotation: ticks counted past the threshold before a change.
constexpr int kBackgroundThreshold = 49;
constexpr int kBackgroundRoundsPerChange = 5;

constexpr int kRecoverTimeoutMs = 2200;
constexpr int kMsPerDay = 86400000;
constexpr int kRecoverStepDelay = 70;
constexpr int kActivationStepDelay = 40;

constexpr int kRequestDelayFrames = 24;

// Text window layout, relative to its corner.
constexpr int kTextWindowWidth = 360;
constexpr int kTextWindowHeight = 240;
constexpr int kScrollColumnLeft = 320;
constexpr int kScrollColumnRight = 335;
constexpr int kUpArrowTop = 66;
constexpr int kUpArrowBottom = 81;
// At rest the thumb covers 81 to 96 below the window's top. At the full travel of 72 it covers 153
// to 168, which keeps it clear of the down arrow at 170. Moving either arrow means changing
// kThumbTravel too.
constexpr int kThumbTop = 81;
constexpr int kThumbBottom = 96;
constexpr int kDownArrowTop = 170;
constexpr int kDownArrowBottom = 185;
constexpr int kArrowRepeatDelay = 4;

constexpr int kMessageBoxWidth = 290;
constexpr int kMessageBoxHeight = 157;
constexpr int kFormWindowWidth = 465;
constexpr int kFormWindowHeight = 257;

// How far each box may be dragged, so that it stays on the 640 x 480 screen.
struct DragLimit {
    int target, maxX, maxY;
};
// The limits are the screen size less the box size: 640 - 290 = 350 and 480 - 157 = 323 for the
// message box, 640 - 360 = 280 and 480 - 240 = 240 for the text window. The form window stops
// slightly short of the edges, at 171 and 220 rather than 175 and 223. A change to a box's size
// has to be carried over here by hand.
constexpr DragLimit kDragLimits[] = {
    {MenuController::kDragMessageBox, 350, 323},
    {MenuController::kDragFormWindow, 171, 220},
    {MenuController::kDragTextWindow, 280, 240},
};

// Wrapping widths: a whole text fits at 280, a broken-off line at 279.
constexpr int kWrapWidth = 280;
constexpr int kWrapLineWidth = 279;
constexpr int kWrapFace = 1;  // MS Sans Serif
constexpr int kWrapSize = 8;

// Both ends count as inside, so 320 to 335 spans 16 pixels and two zones that share an edge value
// both match on it.
bool Within(int v, int low, int high) { return v >= low && v <= high; }

TMainForm* Form() { return MainForm; }

// Null means there is no form yet or it has no edit boxes; callers check it and skip their edit
// work.
Edits* FormEdits() { return Form() != nullptr ? Form()->Edits : nullptr; }

GfxController* FormGfx() { return Form() != nullptr ? Form()->GfxController : nullptr; }

void SetMenuScreen(int subState) {
    if (Form() != nullptr && Form()->AnimationController != nullptr) Form()->AnimationController->SetSubState(subState);
}

void PlaySound(int n) {
    if (Form() != nullptr && Form()->SfxController != nullptr) Form()->SfxController->PlaySfx(n);
}

void ClearEdits() {
    if (Edits* edits = FormEdits()) edits->Clear();
}

// A menu edit box with the typing rules the recovery and activation steps use.
struct EditRule {
    int id, x, y, width;
    bool allowSpaces;
    int charFilter;
    int caseMode;  // 0 leaves the box's own
    int maxLength;
    bool masked;
    bool showStrength;
};

// The box is added first because every later call addresses it by id. A caseMode of 0 makes no
// call at all, so the box keeps the mode it was created with.
void AddEditBox(Edits& edits, const EditRule& r) {
    edits.AddEdit(r.id, kMenuEditScreen, r.x, r.y, r.width, kEditHeight);
    if (r.masked) edits.SetPasswordMode(r.id, 1);
    if (r.showStrength) edits.SetShowStrength(r.id, 1);
    edits.SetAllowSpaces(r.id, r.allowSpaces ? 1 : 0);
    edits.SetCharFilter(r.id, r.charFilter);
    if (r.caseMode != 0) edits.SetCaseMode(r.id, r.caseMode);
    edits.SetMaxLength(r.id, r.maxLength);
}

// The values follow EditRule's order: id, x, y, width, spaces, filter, case mode, length, masked,
// strength. This box therefore allows spaces, takes 16 characters and is shown in clear.
constexpr EditRule kRecoverAccountEdit{1, 358, 300, 242, true, 4, 0, 16, false, false};
// Id 22 is also used by the activation code box. The two never meet, as both steps clear the edit
// boxes before adding their own.
constexpr EditRule kRecoverCodeEdit{22, 358, 300, 80, false, 4, 4, 7, false, false};
// Both boxes are masked, but just the first one shows the strength of what is typed.
constexpr EditRule kRecoverPasswordEdits[] = {
    {3, 358, 300, 242, false, 3, 0, 16, true, true},
    {4, 358, 351, 242, false, 3, 0, 16, true, false},
};
constexpr EditRule kActivationCodeEdit{22, 358, 320, 80, false, 4, 4, 7, false, false};

// The edit boxes of one step, then typing on and the focus on `focus`.
template <size_t N>
void OpenEditBoxes(const EditRule (&rules)[N], int focus) {
    Edits* edits = FormEdits();
    if (edits == nullptr) return;
    for (const EditRule& r : rules) AddEditBox(*edits, r);
    // Typing and focus come after the loop, since the box to focus has to exist by then.
    edits->inputEnabled = 1;
    edits->FocusEdit(focus);
}

void OpenEditBox(const EditRule& rule) {
    const EditRule rules[] = {rule};
    OpenEditBoxes(rules, rule.id);
}

// Milliseconds from `from` to `to`, across day boundaries.
long long ElapsedMs(const Sysutils::TTimeStamp& from, const Sysutils::TTimeStamp& to) {
    // The day difference is widened to 64 bits before the multiplication, as 25 days in
    // milliseconds would already overflow 32 bits. From 86399000 on one day to 1000 on the next
    // gives 86400000 - 86398000 = 2000 ms.
    return (static_cast<long long>(to.Date) - from.Date) * kMsPerDay + (static_cast<long long>(to.Time) - from.Time);
}

// Returns how many characters of the text go on the next line, always at least 1 for a non-empty
// text, which is what lets AddWrappedText's loop end. If the prefix up to the first space measures
// 100 and the one up to the second 290, the scan stops there and the answer is the first space's
// position.
template <class Width>
int WrapLength(const AnsiString& text, Width width) {
    // The longest prefix that ends at a space, the space included.
    int best = 0;
    for (int i = 1; i <= text.Length(); ++i) {
        if (text[i] != ' ') continue;
        // Longer prefixes are taken to be wider still, so the first one that does not fit ends the
        // search.
        if (width(text.SubString(1, i)) > kWrapLineWidth) break;
        best = i;
    }
    if (best > 0) return best;
    // One word wider than the line: without a break here the wrap would never
    // end. It is cut after its last character that fits, at least one.
    int fits = 1;
    while (fits < text.Length() && width(text.SubString(1, fits + 1)) <= kWrapLineWidth) ++fits;
    return fits;
}

}  // namespace

MenuController::MenuController() = default;
MenuController::~MenuController() { textLines.Clear(); }

void MenuController::PrefillAccountName(bool focusPassword) {
    if (Form() == nullptr || Form()->Config == nullptr) return;
    const AnsiString name = Form()->Config->GetAutoAccountName();
    // The remember flag is refreshed before the edit boxes are looked up, so it follows the
    // configuration even when there are none.
    rememberAccount = Form()->Config->GetRememberAccountName() ? 1 : 0;
    Edits* edits = FormEdits();
    if (edits == nullptr) return;
    edits->SetText(1, name);
    // The password box, id 2, gets the focus only when the caller asks for it and a name was
    // filled in; with an empty name the account box, id 1, keeps the user from skipping it.
    edits->FocusEdit(focusPassword && !name.IsEmpty() ? 2 : 1);
}

// ---------------------------------------------------------------------------
// Tick

void MenuController::OnTimer() {
    StepHeldArrows();
    StepBackground();
    // The counter runs from 0 to 8 and wraps, a cycle of nine ticks.
    if (padBlink >= 8)
        padBlink = 0;
    else
        ++padBlink;
    if (padKeyFlash > 0) --padKeyFlash;
    if (rememberedLoginTicks > 0) --rememberedLoginTicks;
    StepRecoverTimeout();
    StepActivation();
    StepRecovery();
}

// The press itself scrolls once and sets the delay to 4. Four ticks then only count down, the
// fifth scrolls again, and from there each tick scrolls one line until StopDragging clears the
// held flags.
void MenuController::StepHeldArrows() {
    if (scrollRepeatDelay > 0) {
        --scrollRepeatDelay;
        return;
    }
    if (scrollUpHeld) ScrollUp();
    if (scrollDownHeld) ScrollDown();
}

void MenuController::StepBackground() {
    const AnimationController* screens = Form() != nullptr ? Form()->AnimationController : nullptr;
    const bool onMainMenu = screens != nullptr && screens->GetScreenMode() == AnimationController::kMenus &&
                            screens->GetSubState() == kMainMenu;
    if (!onMainMenu) {
        // Only the ticks restart when the main menu is left; the rounds already counted are kept
        // for the next visit.
        backgroundTicks = 0;
        return;
    }
    ++backgroundTicks;
    if (backgroundTicks < kBackgroundThreshold) return;
    // From tick 49 on each tick adds a round, and the fifth round changes the picture. Counted
    // from zero that is tick 53, or about 6.4 seconds at 120 ms a tick.
    ++backgroundRounds;
    if (backgroundRounds < kBackgroundRoundsPerChange) return;
    if (GfxController* gfx = FormGfx()) gfx->NextMenuBackground();
    backgroundTicks = 0;
    backgroundRounds = 0;
}

void MenuController::StepRecoverTimeout() {
    if (!recoverTimeoutActive) return;
    // Day and milliseconds together: a request sent just before midnight
    // would otherwise wait until the next day's clock passed the mark.
    if (ElapsedMs(recoverRequestTime, Sysutils::DateTimeToTimeStamp(Sysutils::Now())) <= kRecoverTimeoutMs) return;
    // Disarmed before the box is shown, otherwise every following tick would open it again.
    recoverTimeoutActive = 0;
    ShowMessageBox(kRecoverEndBox, "Account Recover", "The account recover feature is not supported on this server.");
}

void MenuController::StepActivation() {
    if (activationStep != 1) return;
    // A delay of 40 is used up over 40 ticks and the 41st moves on, just under five seconds after
    // ShowActivationStep(0).
    if (activationDelay > 0) {
        --activationDelay;
        return;
    }
    // Leaving step 1 has to happen here, because ShowActivationStep(1) does not touch
    // activationStep and the next tick would rebuild the screen and wipe the typed code.
    activationStep = 2;
    ShowActivationStep(1);
}

void MenuController::StepRecovery() {
    // ShowRecoverStep(0) loads the delay but leaves recoverStep at 0, so the countdown stands
    // still until the step becomes 1.
    if (recoverStep != 1) return;
    if (recoverDelay > 0) {
        --recoverDelay;
        return;
    }
    recoverStep = 2;
    ShowRecoverStep(2);
}

// ---------------------------------------------------------------------------
// Text window

void MenuController::ScrollUp() {
    // With seven lines or fewer nothing is hidden. Returning here also keeps ThumbFor from
    // dividing by zero.
    if (textLines.Count() <= kTextWindowLines || scrollOffset <= 0) return;
    --scrollOffset;
    thumbPosition = ThumbFor(scrollOffset);
}

void MenuController::ScrollDown() {
    // As the offset is never negative, passing this test means at least one line is hidden, which
    // ThumbFor's division relies on.
    if (scrollOffset >= textLines.Count() - kTextWindowLines) return;
    ++scrollOffset;
    thumbPosition = ThumbFor(scrollOffset);
}

// Needs more lines than the window shows. With 17 lines, 10 are hidden: offset 5 puts the thumb at
// 5 * 72 / 10 = 36 and offset 10 at 72.
int MenuController::ThumbFor(int offset) const {
    // Integer arithmetic: the thumb reaches its end exactly at the last offset.
    return offset * kThumbTravel / (textLines.Count() - kTextWindowLines);
}

// The reverse of ThumbFor, for a dragged thumb. Out-of-range positions are pulled back to 0 or 72;
// with 10 hidden lines, position 36 shows offset 5. When all lines fit, the thumb moves but the
// offset stays.
void MenuController::MoveThumbTo(int position) {
    thumbPosition = std::clamp(position, 0, kThumbTravel);
    const int hidden = textLines.Count() - kTextWindowLines;
    if (hidden > 0) scrollOffset = hidden * thumbPosition / kThumbTravel;
}

// Drops the previous text and returns to the top, so lines are added after this call. The window's
// position is kept, and it reopens where it was last dragged.
void MenuController::OpenTextWindow() {
    textLines.Clear();
    scrollOffset = 0;
    thumbPosition = 0;
    textWindowOpen = 1;
    dragging = 0;
    ClearButtonHovers();
}

// Each pass moves one line from the front of the remaining text into the list. An empty text adds
// no line of its own, only the blank one if asked for. Without fonts every width counts as 0, so
// the text goes in as a single line.
void MenuController::AddWrappedText(const System::AnsiString& text, bool blankAfter) {
    Fonts* fonts = Form() != nullptr ? Form()->Fonts : nullptr;
    if (fonts != nullptr) {
        // Widths depend on the selected face and size, so both are set before measuring. They are
        // not restored afterwards.
        fonts->face = kWrapFace;
        fonts->size = kWrapSize;
    }
    auto width = [fonts](const AnsiString& s) { return fonts != nullptr ? fonts->TextWidth(s) : 0; };
    AnsiString rest = text;
    while (!rest.IsEmpty()) {
        if (width(rest) <= kWrapWidth) {
            textLines.Add(rest);
            break;
        }
        const int length = WrapLength(rest, width);
        textLines.Add(rest.SubString(1, length));
        rest.Delete(1, length);
    }
    if (blankAfter) textLines.Add(AnsiString());
}

// ---------------------------------------------------------------------------
// Boxes and windows

void MenuController::ClearButtonHovers() {
    std::fill(std::begin(mainButtonHover), std::end(mainButtonHover), 0);
    std::fill(std::begin(formButtonHover), std::end(formButtonHover), 0);
    std::fill(std::begin(accountButtonHover), std::end(accountButtonHover), 0);
    std::fill(std::begin(stepButtonHover), std::end(stepButtonHover), 0);
    std::fill(std::begin(selectButtonHover), std::end(selectButtonHover), 0);
    std::fill(std::begin(confirmButtonHover), std::end(confirmButtonHover), 0);
    rememberBoxHover = 0;
}

void MenuController::ShowMessageBox(int kind, const System::AnsiString& title, const System::AnsiString& text) {
    messageBoxOpen = 1;
    messageBoxIcon = 0;
    dragging = 0;
    messageBoxText = text;
    // The second line and the icon are reset on every showing, so a caller that wants either sets
    // it after this call.
    messageBoxLine2 = System::AnsiString();
    messageBoxKind = kind;
    messageBoxTitle = title;
    ClearButtonHovers();
}

void MenuController::OpenFormWindow(int kind) {
    formWindowOpen = 1;
    dragging = 0;
    formKind = kind;
    genderChoice = 0;
    hairStyleChoice = 1;
    hairColorChoice = 0;
    hairStylePage = 0;
    std::fill(std::begin(hairPageArrowHover), std::end(hairPageArrowHover), 0);
    std::fill(std::begin(selectButtonHover), std::end(selectButtonHover), 0);
}

// ---------------------------------------------------------------------------
// Recovery and activation

void MenuController::StartRecoverTimeout() {
    recoverTimeoutActive = 1;
    recoverRequestTime = Sysutils::DateTimeToTimeStamp(Sysutils::Now());
}

void MenuController::ShowRecoverStep(int step) {
    // Done for any step, even one the switch does not know: the pending timeout is dropped and the
    // edit boxes are emptied.
    recoverTimeoutActive = 0;
    ClearEdits();
    GfxController* gfx = FormGfx();
    switch (step) {
        case 0:
            recoverStep = 0;
            recoverDelay = kRecoverStepDelay;
            SetMenuScreen(kRecoverScreen);
            if (gfx != nullptr) gfx->LoadPasswordResetScreen(1, true);
            OpenEditBox(kRecoverAccountEdit);
            break;
        case 2:
            recoverStep = 2;
            SetMenuScreen(kRecoverScreen);
            if (gfx != nullptr) gfx->LoadPasswordResetScreen(2, false);
            OpenEditBox(kRecoverCodeEdit);
            break;
        case 3:
            recoverStep = 3;
            SetMenuScreen(kRecoverScreen);
            if (gfx != nullptr) gfx->LoadPasswordResetScreen(3, false);
            OpenEditBoxes(kRecoverPasswordEdits, kRecoverPasswordEdits[0].id);
            break;
        default:
            break;
    }
}

void MenuController::ShowActivationStep(int step) {
    GfxController* gfx = FormGfx();
    if (step == 0) {
        // Step 0 shows no edit box; it only waits, and StepActivation brings up the code box
        // later.
        ClearEdits();
        activationStep = 1;
        activationDelay = kActivationStepDelay;
        accountStepFlag = 1;
        SetMenuScreen(kActivationScreen);
        if (gfx != nullptr) gfx->LoadSignupCodeScreen(0, false);
    } else if (step == 1) {
        // The address is measured again for this showing.
        if (gfx != nullptr && gfx->menuGraphics != nullptr) gfx->menuGraphics->emailShown = 0;
        ClearEdits();
        SetMenuScreen(kActivationScreen);
        if (gfx != nullptr) gfx->LoadSignupCodeScreen(1, true);
        OpenEditBox(kActivationCodeEdit);
        accountStepFlag = 1;
    }
}

// ---------------------------------------------------------------------------
// Request delay

void MenuController::StartRequestDelay() { requestDelay = 1; }

// A value of 0 means idle. The start sets 1, calls 1 to 23 raise it to 24, and call 24 finds the
// limit, resets it and answers true. Later calls answer false until the next start.
bool MenuController::IsRequestDelayDone() {
    if (requestDelay <= 0) return false;
    if (requestDelay >= kRequestDelayFrames) {
        requestDelay = 0;
        return true;
    }
    ++requestDelay;
    return false;
}

// ---------------------------------------------------------------------------
// Mouse

void MenuController::OnMouseDown(int x, int y) {
    const bool inScrollColumn =
        textWindowOpen && Within(x, textWindowX + kScrollColumnLeft, textWindowX + kScrollColumnRight);
    bool thumbGrabbed = false;
    if (inScrollColumn &&
        Within(y, textWindowY + kThumbTop + thumbPosition, textWindowY + kThumbBottom + thumbPosition)) {
        thumbDragging = 1;
        // Remembers where on the thumb the press landed, so that it does not jump on the first
        // move. With the window at 110, the thumb at 0 and a press at 200 this is 90; moving to
        // 210 then gives 210 - 90 - 110 = 10.
        thumbGrabOffset = y - (textWindowY + thumbPosition);
        thumbGrabbed = true;
    }
    if (formWindowOpen && Within(x, formWindowX, formWindowX + kFormWindowWidth) &&
        Within(y, formWindowY, formWindowY + kFormWindowHeight))
        Grab(kDragFormWindow, x - formWindowX, y - formWindowY);
    if (textWindowOpen && Within(x, textWindowX, textWindowX + kTextWindowWidth) &&
        Within(y, textWindowY, textWindowY + kTextWindowHeight)) {
        if (inScrollColumn && Within(y, textWindowY + kUpArrowTop, textWindowY + kUpArrowBottom)) {
            scrollUpHeld = 1;
            scrollRepeatDelay = kArrowRepeatDelay;
            ScrollUp();
        } else if (inScrollColumn && Within(y, textWindowY + kDownArrowTop, textWindowY + kDownArrowBottom)) {
            scrollDownHeld = 1;
            scrollRepeatDelay = kArrowRepeatDelay;
            ScrollDown();
        }
        // Holding the thumb must not drag the window along with it.
        if (!thumbGrabbed) Grab(kDragTextWindow, x - textWindowX, y - textWindowY);
    }
    if (messageBoxOpen && Within(x, messageBoxX, messageBoxX + kMessageBoxWidth) &&
        Within(y, messageBoxY, messageBoxY + kMessageBoxHeight))
        Grab(kDragMessageBox, x - messageBoxX, y - messageBoxY);
}

void MenuController::Grab(int target, int offsetX, int offsetY) {
    dragging = 1;
    dragTarget = target;
    dragOffsetX = offsetX;
    dragOffsetY = offsetY;
}

void MenuController::OnMouseMove(int x, int y) {
    // Comes before the dragging test because a thumb drag does not set that flag.
    UpdateScrollbarHover(x, y);
    if (!dragging) return;
    for (const DragLimit& limit : kDragLimits) {
        if (limit.target != dragTarget) continue;
        // Subtracting the grab offset keeps the same point of the box under the pointer until a
        // limit stops it.
        const int nx = std::clamp(x - dragOffsetX, 0, limit.maxX);
        const int ny = std::clamp(y - dragOffsetY, 0, limit.maxY);
        if (dragTarget == kDragMessageBox) {
            messageBoxX = nx;
            messageBoxY = ny;
        } else if (dragTarget == kDragFormWindow) {
            formWindowX = nx;
            formWindowY = ny;
        } else {
            textWindowX = nx;
            textWindowY = ny;
        }
    }
}

// Ends every kind of hold at once. The repeat delay may keep a rest, which the ticks use up and
// the next arrow press overwrites.
void MenuController::StopDragging() {
    scrollUpHeld = 0;
    scrollDownHeld = 0;
    thumbDragging = 0;
    dragging = 0;
}

void MenuController::UpdateScrollbarHover(int x, int y) {
    if (!textWindowOpen) return;
    // The column is not checked here, so the thumb keeps following the pointer's height after it
    // slips sideways off the scrollbar.
    if (thumbDragging) MoveThumbTo(y - thumbGrabOffset - textWindowY);
    const bool inColumn = Within(x, textWindowX + kScrollColumnLeft, textWindowX + kScrollColumnRight);
    scrollArrowHover[0] = inColumn && Within(y, textWindowY + kUpArrowTop, textWindowY + kUpArrowBottom) ? 1 : 0;
    scrollArrowHover[1] = inColumn && Within(y, textWindowY + kDownArrowTop, textWindowY + kDownArrowBottom) ? 1 : 0;
}

// Here y is taken as a thumb position from 0 to 72, not as a screen coordinate: neither the
// window's top nor the grab offset is subtracted.
void MenuController::DragScrollbar(int y) {
    if (thumbDragging) MoveThumbTo(y);
}

// ---------------------------------------------------------------------------
// Letter pad

void MenuController::AddSelectedLetter() {
    if (padText.Length() >= kPadLimit) return;
    // The keys keep the cell inside the pad; a stray one types nothing.
    if (!Within(padColumn, 0, kPadSide - 1) || !Within(padRow, 0, kPadSide - 1)) return;
    // Cells are numbered row by row from 0, so row 2, column 3 is 6 * 2 + 3 = 15, the letter p.
    padText += AnsiString(kPadLetters[kPadSide * padRow + padColumn]);
    padKeyFlash = 4;
    if (padText.Length() % 2 == 1) {
        PlaySound(kPadSoundOdd);
        return;
    }
    PlaySound(kPadSoundEven);
    // Every second letter moves the selection, so that watching the pad
    // does not give the password away.
    compat::borland::RandomState* random = compat::borland::ThreadState();
    // Random(4) gives 0 to 3, so the selection lands on rows and columns 1 to 4 and never on the
    // pad's outer ring.
    padColumn = 1 + random->Random(4);
    padRow = 1 + random->Random(4);
}

// A space counts towards the limit of 16 and towards the odd or even length, so it shifts which
// later letter moves the selection. It makes no sound and no flash itself.
void MenuController::AddSpace() {
    if (padText.Length() < kPadLimit) padText += " ";
}

void MenuController::DeleteLastLetter() {
    if (!padText.IsEmpty()) padText.SetLength(padText.Length() - 1);
}
