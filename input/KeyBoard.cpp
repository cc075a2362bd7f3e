/*
 * Turns each snapshot of the key flags into menu actions, attacks, steps, shortcuts and typed
 * text. PollKeyboard fills the key table, then RunChain passes it through the menu, edit, game and
 * typed-key handlers in that order; a false from one ends the poll for those after it. The
 * handlers share repeatCounters, which Repeat loads and HandleTypedKeys lowers once per call.
 * Typed keys must come last, because the game handler first sets wasdUsed and spaceAttack to keep
 * walking and attacking keys out of the chat line.
 */
#include "input/KeyBoard.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "input/KeyCodes.h"
#include "input/LegacyLayouts.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "interface/GameBars.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/PaperdollController.h"
#include "net/Client.h"
#include "runtime/dx/TDIKeyboardState.h"
#include "runtime/dx/TDx_InputDevice.h"
#include "runtime/forms/TClipboard.h"
#include "runtime/win32/TextBlocks.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/CaptchaController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/DialogController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/QuestController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/StatController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"
#include "world/GfxController.h"
#include "world/MapController.h"

using System::AnsiString;
namespace K = KeyCodes;

namespace {

// Follows the built-in layouts 0 to 3 and selects the key list held by StringContainer. When that
// list is empty the legacy reader runs with layout 4 instead.
constexpr int kFileLayout = 4;
constexpr int kChatInputBox = 11;
constexpr std::size_t kMenuPasteLimit = 64;
constexpr std::size_t kChatPasteLimit = 128;
// Counted in polls: 48 polls of 6 ms are about 288 ms. The delay fields are unsigned char, so such
// a value must not pass 255.
constexpr unsigned char kShortcutDelay = 48;
// 200 polls, about 1.2 s, before a held Enter acts again in the menus; letting go ends the wait at
// once.
constexpr unsigned char kMenuEnterDelay = 200;
constexpr int kMainMenu = 1;
constexpr int kSoftpadScreen = 8;
constexpr int kCharacterSelectScreen = 5;
constexpr int kRefreshDelay = 14;

// Follows both pointers unchecked; RunChain tests them before it calls a handler.
AnimationController& Flow() { return *MainForm->AnimationController; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

// Stepping past the file-defined layout's last column would read another
// row's cells: any layout outside 0 to 3 types the keys every keyboard
// shares (the grave key, unshifted digits, letters) and nothing else.
char LegacyKeyText(const LegacyLayouts::KeyRow& row, int layout, bool shift) {
    if (layout >= 0 && layout < LegacyLayouts::kLayoutCount) return row.typed[layout][shift ? 1 : 0];
    if (row.code == 0x29) return '~';
    // Under layout 4 the key 0x03 types '2' from layout 0's first column; with Shift it falls
    // through to '\0' and types nothing.
    if (row.code >= K::kMain1 && row.code <= K::kMain0 && !shift) return row.typed[0][0];
    return '\0';
}

}  // namespace

// The counters have no initializer in the class, and a leftover value above 6 would swallow the
// first press of a key.
KeyBoard::KeyBoard() { std::memset(repeatCounters, 0, sizeof repeatCounters); }

// DirectInput marks a pressed key with the high bit of its byte. Without a key table every key
// counts as up.
bool KeyBoard::Down(int code) const { return devices_.state != nullptr && ((*devices_.state)[code] & 0x80) != 0; }

bool KeyBoard::ShiftDown() const { return Down(K::kLeftShift) || Down(K::kRightShift); }

bool KeyBoard::CtrlDown() const { return Down(K::kLeftCtrl) || Down(K::kRightCtrl); }

// A counter of 0 means a fresh press: it fires and loads 80. HandleTypedKeys lowers it by one per
// poll, so a held key fires again at 6, after 74 polls (about 444 ms), then loads 16 and fires
// every 10 polls (about 60 ms). Call it for a key that is up as well, since that call is what
// resets the slot.
bool KeyBoard::Repeat(unsigned slot, bool down) {
    unsigned char& counter = repeatCounters[slot];
    if (!down) {
        counter = 0;
        return false;
    }
    if (counter > 6) return false;
    counter = counter == 0 ? 80 : 16;
    return true;
}

// The same rule for a caller that already knows the key is down: it never clears the slot, and a
// slot outside the table is refused.
bool KeyBoard::TakeKeyRepeat(unsigned slot) {
    if (slot >= kSlotCount || repeatCounters[slot] > 6) return false;
    repeatCounters[slot] = repeatCounters[slot] == 0 ? 80 : 16;
    return true;
}

// The file-defined layout reads V on a slot of its own: without loading it
// too, letting go of Ctrl before V would type the chord's V there.
void KeyBoard::TakePasteRepeat() {
    TakeKeyRepeat(kPasteSlot);
    TakeKeyRepeat(kFileKeySlotBase + K::kV);
}

// Shares its counter with the Alt shortcuts, so taking it also holds those back and stops
// HandleTypedKeys until RunGameKeys has counted it down.
bool KeyBoard::TakeKeyDelay() {
    if (shortcutDelay != 0) return false;
    shortcutDelay = kShortcutDelay;
    return true;
}

// These flags describe a single poll. RunGameKeys clears them before reading attacks and steps,
// and the catch blocks clear them so that a fault leaves no attack or walk switched on.
void KeyBoard::ReleaseModifierKeys() { walking = wasdUsed = ctrlAttack = spaceAttack = 0; }

// RunGameKeys latches the key, so a press made between two calls is kept until asked for; several
// presses before one call count as one.
bool KeyBoard::WasDeletePressed() {
    const bool pressed = deletePressed != 0;
    deletePressed = 0;
    return pressed;
}

// Without this an Alt shortcut just before a box closed the game would leave
// shortcutDelay running in the menus, where nothing lowers it, and no name
// could be typed until the program restarts.
void KeyBoard::ClearDelaysOnScreenChange(int screenMode) {
    if (screenMode != lastScreenMode_) shortcutDelay = enterDelay = tabDelay = 0;
    lastScreenMode_ = screenMode;
}

void KeyBoard::PollKeyboard() {
    // Lowered before the activity test, so the wait runs out even while the keyboard is not being
    // read.
    if (softpadDelay != 0) --softpadDelay;
    if (!devices_.isActive || !devices_.isActive() || devices_.device == nullptr) return;
    try {
        if (!devices_.device->Created) {
            // The poll that creates the device ends here; keys are first read on the next one.
            devices_.device->Create(devices_.deviceId, devices_.input);
            return;
        }
        if (!devices_.device->Poll()) return;
        // A failed read skips the whole chain, so no handler acts on a table that was not
        // refreshed in this poll.
        if (!devices_.device->GetDeviceState(devices_.state)) return;
        RunChain();
    } catch (const std::exception&) {
        ReleaseModifierKeys();
    }
}

void KeyBoard::RunChain() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    // Must come before the handlers, or a delay left from the previous screen would still block
    // keys in this poll.
    ClearDelaysOnScreenChange(Flow().GetScreenMode());
    if (!HandleMenuKeys()) return;
    if (!HandleEditKeys()) return;
    if (!HandleGameKeys()) return;
    HandleTypedKeys();
}

// Gives an empty string when the clipboard holds no text or the block cannot be locked. The text
// is copied before the block is unlocked, because the pointer is valid only while the lock is
// held; the cut to the limit then works on the copy, counting from 1.
AnsiString KeyBoard::PasteText(std::size_t limit) const {
    HGLOBAL block = Clipbrd::Clipboard()->GetAsHandle(Clipbrd::kFormatText);
    if (block == nullptr) return AnsiString();
    const char* text = static_cast<const char*>(GlobalLock(block));
    AnsiString pasted = text == nullptr ? AnsiString() : AnsiString(text);
    GlobalUnlock(block);
    if (static_cast<std::size_t>(pasted.Length()) > limit) pasted = pasted.SubString(1, static_cast<int>(limit));
    return pasted;
}

bool KeyBoard::HandleMenuKeys() {
    // Any other screen answers true so the chain moves on to the game keys; false is left for a
    // fault.
    if (Flow().GetScreenMode() != ScreenModes::kMenus) return true;
    try {
        return RunMenuKeys();
    } catch (const std::exception&) {
        ReleaseModifierKeys();
        return false;
    }
}

namespace {

// The keys that enter the game with a character-select slot's character;
// a slot chosen once waits out its delay, so a second key of it does nothing.
struct SlotKey {
    int code;
    int slot;
};
constexpr SlotKey kSlotKeys[] = {
    {K::kMain1, 1},
    {K::kPad0, 1},
    {K::kPad1, 1},
    {K::kMain1 + 1, 2},
    {K::kPad2, 2},
    {K::kMain1 + 2, 3},
    {K::kPad3, 3},
};

}  // namespace

bool KeyBoard::RunMenuKeys() {
    MenuController& menu = *Flow().menu;
    Edits& edits = *MainForm->Edits;
    if (menuEnterDelay != 0) --menuEnterDelay;
    // Letting go of Enter clears the wait, so separate presses each act while a held key acts once
    // per 200 polls.
    if (!Down(K::kEnter)) {
        menuEnterDelay = 0;
    } else if (menuEnterDelay == 0) {
        menuEnterDelay = kMenuEnterDelay;
        // An open message box takes Enter for itself, and the early return keeps this poll from
        // starting the login countdown too.
        if (menu.messageBoxOpen != 0) {
            PlaySound(3);
            menu.messageBoxOpen = 0;
            edits.inputEnabled = 1;
            return true;
        }
        if (Flow().GetSubState() == kMainMenu) MainForm->loginCountdown = 1;
    }
    // The flood limit is asked first: it tells its refusal on every poll the
    // chord is held, not only when the paste's repeat comes round.
    if (CtrlDown() && Down(K::kV) && Flow().IsChatAllowed() && repeatCounters[kPasteSlot] <= 6) {
        // Loads V's slots before HandleTypedKeys sees them: 80 becomes 79 there, still above 6, so
        // the held V pastes again at the repeat pace but types no letter.
        TakePasteRepeat();
        // Recorded before the clipboard is read, so an empty clipboard also counts towards the
        // flood limit.
        Flow().RecordChatMessage();
        const AnsiString pasted = PasteText(kMenuPasteLimit);
        if (!pasted.IsEmpty()) {
            edits.TypeText(pasted);
            return true;
        }
    }
    // Escape closes the message box first; the focused text is cleared only when no box is open.
    if (Down(K::kEscape)) {
        if (menu.messageBoxOpen != 0) {
            PlaySound(3);
            menu.messageBoxOpen = 0;
            edits.inputEnabled = 1;
        } else {
            edits.ClearFocusedText();
        }
    }
    // The number keys choose a character only while no box or form window covers the list, so
    // digits typed into a form do not enter the game.
    if (Flow().GetSubState() == kCharacterSelectScreen && menu.messageBoxOpen == 0 && menu.formWindowOpen == 0 &&
        menu.loadingBoxOpen == 0) {
        for (const SlotKey& key : kSlotKeys)
            if (Down(key.code)) MenuPointer::PlaySlot(key.slot);
    }
    if (Flow().GetSubState() == kSoftpadScreen && menu.messageBoxOpen == 0) RunSoftpadKeys();
    return true;
}

namespace {

struct SoftpadArrow {
    int code;
    int column;  // the step it moves
    int row;
};

constexpr SoftpadArrow kSoftpadArrows[] = {
    {K::kLeft, -1, 0},
    {K::kRight, 1, 0},
    {K::kUp, 0, -1},
    {K::kDown, 0, 1},
};

// The digit keys 2, 4, 6 and 8 bring up no warning; kept as the game has it.
constexpr int kSoftpadWarningKeys[] = {0x02, 0x0B, 0x04, 0x06, 0x08, 0x0A};

constexpr unsigned char kSoftpadPressDelay = 24;
constexpr unsigned char kSoftpadArrowDelay = 16;
constexpr int kSoftpadGridLast = 5;

}  // namespace

// Enter and Backspace reload the delay on every poll they are down, so holding one acts once. An
// arrow loads it only when it acts, so a held arrow steps again after 16 polls, about 96 ms. The
// delay is common to all these keys: with two arrows down, the first in the table moves and the
// other waits.
void KeyBoard::RunSoftpadKeys() {
    MenuController& menu = *Flow().menu;
    bool anyKey = false;
    if (Down(K::kEnter)) {
        anyKey = true;
        if (softpadDelay == 0) menu.AddSelectedLetter();
        softpadDelay = kSoftpadPressDelay;
    }
    if (Down(K::kBackspace)) {
        anyKey = true;
        if (softpadDelay == 0) {
            PlaySound(19);
            menu.DeleteLastLetter();
        }
        softpadDelay = kSoftpadPressDelay;
    }
    for (const SoftpadArrow& arrow : kSoftpadArrows) {
        if (!Down(arrow.code)) continue;
        anyKey = true;
        if (softpadDelay != 0) continue;
        softpadDelay = kSoftpadArrowDelay;
        const int column = menu.padColumn + arrow.column;
        const int row = menu.padRow + arrow.row;
        // Cells run from 0 to 5 both ways. A step off the edge is dropped without a sound, but its
        // delay has already started.
        if (column < 0 || column > kSoftpadGridLast || row < 0 || row > kSoftpadGridLast) continue;
        PlaySound(20);
        menu.padColumn = column;
        menu.padRow = row;
        menu.padBlink = 5;
    }
    // With all pad keys up the next press acts at once, however much of the delay was left.
    if (!anyKey) softpadDelay = 0;
    bool warn = std::any_of(std::begin(kSoftpadWarningKeys), std::end(kSoftpadWarningKeys),
                            [this](int code) { return Down(code); });
    for (const LegacyLayouts::LetterRow& letter : LegacyLayouts::kLetters) warn = warn || Down(letter.code);
    // Letters and the listed digits typed on the real keyboard lead to the message box; the pad's
    // own keys do not.
    if (!warn) return;
    StringContainer* texts = MainForm->StringContainer;
    menu.ShowMessageBox(MenuController::kMessageBox, texts ? texts->GetText(41) : AnsiString(),
                        texts ? texts->GetText(384) : AnsiString());
    menu.messageBoxIcon = 1;
    // Keeps typed keys out of the edit boxes behind the message; RunMenuKeys sets it back to 1
    // when Enter or Escape closes the box.
    MainForm->Edits->inputEnabled = 0;
}

// The chat line and the other boxes' own keys come with the chat line.
// Tab and Enter belong to the edit boxes, which this layer cannot name; the
// main form hands in the chat line's handler. False only after a fault.
bool KeyBoard::HandleEditKeys() { return devices_.editKeys ? devices_.editKeys() : true; }

// While this is true RunGameKeys skips shortcuts, attacks, walking, hotkeys and emotes, so a new
// window must be added to the list or those keys would act behind it. Every controller listed has
// to exist before the call.
bool KeyBoard::IsAnyWindowOpen() {
    const AnimationController& flow = *MainForm->AnimationController;
    const GameController& game = *flow.game;
    if (game.messageBoxOpen || game.largeBoxOpen || game.inputBoxOpen || game.inputFormOpen || game.amountBoxOpen)
        return true;
    const unsigned char windows[] = {
        flow.captcha->open, flow.visualDoc->open, flow.hotkeys->open, flow.paperdoll->open, flow.book->open,
        flow.trade->open,   flow.locker->open,    flow.learn->open,   flow.crafter->open,   flow.shop->open,
        flow.stat->open,    flow.guild->open,     flow.memo->open,    flow.dialog->open,    flow.report->open,
        flow.law->open,     flow.inn->open,       flow.bank->open,    flow.jukebox->open,   flow.musician->open,
        flow.barber->open,  flow.chest->open,     flow.social->open,  flow.msgBoard->open,  flow.quest->open,
    };
    return std::any_of(std::begin(windows), std::end(windows), [](unsigned char open) { return open != 0; });
}

bool KeyBoard::HandleGameKeys() {
    if (Flow().GetScreenMode() != ScreenModes::kGame) return true;
    try {
        return RunGameKeys();
    } catch (const std::exception&) {
        ReleaseModifierKeys();
        return false;
    }
}

bool KeyBoard::RunGameKeys() {
    Edits& edits = *MainForm->Edits;
    // Latched ahead of the window test, so Delete is also noted while a window is open.
    if (Down(K::kDelete)) deletePressed = 1;
    if (Down(K::kScrollLock) && MainForm->GfxController != nullptr &&
        MainForm->GfxController->interfaceGraphics != nullptr)
        MainForm->GfxController->interfaceGraphics->SaveScreenshot();
    // Escape goes to the focused text first; the top window closes only when ClearFocusedText
    // answers false. This stands before the window test because an open window would otherwise end
    // the method first.
    if (Repeat(kEscapeSlot, Down(K::kEscape)) && !edits.ClearFocusedText()) Flow().CloseTopWindow();
    // True, not false: the typed keys still have to run for edit boxes inside the open window.
    if (IsAnyWindowOpen()) return true;
    if (shortcutDelay != 0) --shortcutDelay;
    // In the file-defined layout the right Alt key picks the AltGr characters, so only the left
    // one starts shortcuts there.
    const bool alt = Down(K::kLeftAlt) || (Down(K::kRightAlt) && MainForm->Config->GetKeyboardLayout() != kFileLayout);
    // Ends the chain, so the shortcut's letter is not typed as well.
    if (alt && RunAltShortcut()) return false;
    // Cleared here and set again below only for keys down in this poll.
    ReleaseModifierKeys();

    Client& client = *MainForm->Client;
    const bool chatEmpty = edits.GetText(kChatInputBox).IsEmpty();
    if (CtrlDown()) {
        if (Down(K::kV)) {
            bool pasted = false;
            // Pastes only into an empty, focused chat line, so a held chord does not paste a
            // second time once text is there.
            if (edits.focusedId == kChatInputBox && chatEmpty && Flow().IsChatAllowed()) {
                Flow().RecordChatMessage();
                const AnsiString text = PasteText(kChatPasteLimit);
                if (!text.IsEmpty()) {
                    edits.TypeText(text);
                    pasted = true;
                }
            }
            // Loaded even when nothing was pasted, or a V held after Ctrl is let go would type at
            // once.
            TakePasteRepeat();
            if (!pasted) return false;
            return true;
        }
        // Reached only without V, so the paste chord never attacks. The path is cancelled first,
        // so that a pending walk does not go on after the attack.
        if (client.CanAct()) {
            MainForm->MapController->pathFinder.CancelPath();
            Flow().game->AttackForward(0);
            ctrlAttack = 1;
        }
    }
    if (Down(K::kSpace) && chatEmpty) {
        // Set even when the player cannot act yet: it also stops walking and keeps this space out
        // of the chat line.
        spaceAttack = 1;
        if (client.CanAct()) {
            MainForm->MapController->pathFinder.CancelPath();
            Flow().game->AttackForward(0);
        }
    }
    // An attack takes the whole poll; the walk keys are not looked at until it is over.
    if (ctrlAttack == 0 && spaceAttack == 0) {
        ReadWalkKeys();
        walking = UpdateWalkDirection() ? 1 : 0;
    }
    // Left Alt gets this far when no shortcut key was down with it, so Alt+F1 uses the first
    // hotkey of the second row.
    const bool secondRow = ShiftDown() || Down(K::kLeftAlt);
    for (int n = 0; n < 8; ++n)
        if (Repeat(kFirstHotkeySlot + static_cast<unsigned>(n), Down(K::kF1 + n)))
            Flow().hotkeys->UseHotkey(n, secondRow);
    if (Down(K::kF11)) {
        MapController& map = *MainForm->MapController;
        map.pathFinder.CancelPath();
        Flow().game->ToggleSit(map.cursorX, map.cursorY);
    }
    // Asks for nothing while an earlier refresh delay runs, so holding F12 does not send a request
    // on every poll.
    if (Down(K::kF12) && !Flow().IsRefreshDelayed()) {
        MainForm->MapController->pathFinder.CancelPath();
        client.Requests().RequestRefresh();
        Flow().StartRefreshDelay(kRefreshDelay);
    }
    // Keypad digit n plays emote n; the decimal key and 0 play 10 and 14, the same numbers as Alt
    // with minus and 0 on the main row.
    for (int n = 0; n < 9; ++n)
        if (Down(K::kPadDigits[n])) Flow().game->PlayEmote(n + 1);
    if (Down(K::kPadDecimal)) Flow().game->PlayEmote(10);
    if (Down(K::kPad0)) Flow().game->PlayEmote(14);
    return true;
}

namespace {

enum class Shortcut {
    Bars,
    Paperdoll,
    Hotkeys,
    Quests,
    Inventory,
    Players,
    Spells,
    Skills,
    ChatLocal,
    ChatGlobal,
    ChatGroup,
    ChatSystem,
    Emote,
    Status,
    Party,
    Settings
};

// The emote number is read only for Shortcut::Emote; the other rows carry 0.
struct ShortcutRow {
    int code;
    Shortcut action;
    int emote;
};

// Searched from the top, and the first key found down wins: with Alt, E and P all held, only the E
// row runs.
constexpr ShortcutRow kShortcuts[] = {
    {K::kE, Shortcut::Bars, 0},       {K::kP, Shortcut::Paperdoll, 0},  {K::kH, Shortcut::Hotkeys, 0},
    {K::kQ, Shortcut::Quests, 0},     {K::kI, Shortcut::Inventory, 0},  {K::kW, Shortcut::Players, 0},
    {K::kS, Shortcut::Spells, 0},     {K::kA, Shortcut::Skills, 0},     {K::kC, Shortcut::ChatLocal, 0},
    {K::kV, Shortcut::ChatGlobal, 0}, {K::kB, Shortcut::ChatGroup, 0},  {K::kN, Shortcut::ChatSystem, 0},
    {0x02, Shortcut::Emote, 1},       {0x03, Shortcut::Emote, 2},       {0x04, Shortcut::Emote, 3},
    {0x05, Shortcut::Emote, 4},       {0x06, Shortcut::Emote, 5},       {0x07, Shortcut::Emote, 6},
    {0x08, Shortcut::Emote, 7},       {0x09, Shortcut::Emote, 8},       {0x0A, Shortcut::Emote, 9},
    {K::kMain0, Shortcut::Emote, 14}, {K::kMinus, Shortcut::Emote, 10}, {K::kF, Shortcut::Status, 0},
    {K::kG, Shortcut::Party, 0},      {K::kO, Shortcut::Settings, 0},
};

// The chat panel's tabs, as the chat panel numbers them.
constexpr int kLocalTab = 0, kGlobalTab = 1, kGroupTab = 2, kSystemTab = 3;

void RunShortcut(const ShortcutRow& row) {
    AnimationController& flow = *MainForm->AnimationController;
    Mouser& mouser = *MainForm->Mouser;
    switch (row.action) {
        case Shortcut::Bars:
            flow.panelOwner->bars->ShowAllTexts();
            break;
        case Shortcut::Paperdoll:
            flow.hotkeys->Close();
            // With a player menu open the request names that menu's player; otherwise it sends -1.
            MainForm->Client->Requests().RequestPaperdoll(flow.game->playerMenuOpen ? flow.game->playerMenuPlayer : -1);
            break;
        case Shortcut::Hotkeys:
            // The paperdoll and hotkey windows each close the other before they are opened or
            // requested.
            flow.paperdoll->Close();
            flow.hotkeys->Open();
            break;
        case Shortcut::Quests:
            flow.panelOwner->bars->RequestQuestProgress(false);
            break;
        case Shortcut::Inventory:
            mouser.OpenInventoryPanel(false);
            break;
        case Shortcut::Players:
            mouser.OpenPlayerlistPanel(false);
            break;
        case Shortcut::Spells:
            mouser.OpenSpellPanel(false);
            break;
        case Shortcut::Skills:
            mouser.OpenSkillPanel(false);
            break;
        case Shortcut::ChatLocal:
            mouser.OpenChatPanel(false, kLocalTab);
            break;
        case Shortcut::ChatGlobal:
            mouser.OpenChatPanel(false, kGlobalTab);
            break;
        case Shortcut::ChatGroup:
            mouser.OpenChatPanel(false, kGroupTab);
            break;
        case Shortcut::ChatSystem:
            mouser.OpenChatPanel(false, kSystemTab);
            break;
        case Shortcut::Emote:
            flow.game->PlayEmote(row.emote);
            break;
        case Shortcut::Status:
            mouser.OpenStatusPanel(false);
            break;
        case Shortcut::Party:
            mouser.OpenGroupPanel(false);
            break;
        case Shortcut::Settings:
            mouser.OpenSettingsPanel(false);
            break;
    }
}

}  // namespace

// True when a shortcut key was down: acted on, or swallowed while the delay runs.
bool KeyBoard::RunAltShortcut() {
    for (const ShortcutRow& row : kShortcuts) {
        if (!Down(row.code)) continue;
        // A key held through the delay still answers true, so its letter stays out of the chat
        // line between two runs of the shortcut.
        if (shortcutDelay != 0) return true;
        shortcutDelay = kShortcutDelay;
        RunShortcut(row);
        return true;
    }
    return false;
}

// The arrows are read afresh on each poll. WASD is added only while the chat line is empty, no
// enter delay runs and Shift is up, so Shift+W starts a chat line with a capital instead of
// walking.
void KeyBoard::ReadWalkKeys() {
    walkDownHeld = Down(K::kDown);
    walkLeftHeld = Down(K::kLeft);
    walkUpHeld = Down(K::kUp);
    walkRightHeld = Down(K::kRight);
    const bool wasd = MainForm->Config->GetWasdKeys() && MainForm->Edits->GetText(kChatInputBox).IsEmpty() &&
                      enterDelay == 0 && !ShiftDown();
    if (!wasd) return;
    const struct {
        int code;
        unsigned char& held;
    } keys[] = {{K::kW, walkUpHeld}, {K::kA, walkLeftHeld}, {K::kD, walkRightHeld}, {K::kS, walkDownHeld}};
    for (const auto& key : keys) {
        if (!Down(key.code)) continue;
        key.held = 1;
        // Tells HandleTypedKeys to type nothing in this poll; arrow keys leave it alone, so typing
        // goes on while walking with them.
        wasdUsed = 1;
    }
}

// Directions are 0 down, 1 left, 2 up, 3 right. Holding left stores 1 as the previous direction;
// adding up makes two keys with 1 among them, so the other one, 2, is walked, and letting go of up
// returns to 1. With three or four keys the last held row of the table wins. With none it answers
// false and keeps both stored directions.
bool KeyBoard::UpdateWalkDirection() {
    const struct {
        unsigned char held;
        unsigned char direction;
    } keys[] = {{walkLeftHeld, 1}, {walkUpHeld, 2}, {walkRightHeld, 3}, {walkDownHeld, 0}};
    int count = 0;
    bool previousHeld = false;
    unsigned char other = 0;
    for (const auto& key : keys) {
        if (key.held == 0) continue;
        walkDirection = key.direction;
        ++count;
        if (key.direction == previousWalkDirection)
            previousHeld = true;
        else
            other = key.direction;
    }
    if (count == 0) return false;
    // Of two keys, the one pressed later turns the player.
    if (count == 2 && previousHeld)
        walkDirection = other;
    else if (count != 2)
        previousWalkDirection = walkDirection;
    // The direction is settled even when the player cannot act, so the order of presses is not
    // lost while waiting.
    if (MainForm->Client->CanAct()) {
        MainForm->MapController->pathFinder.CancelPath();
        Flow().game->Walk(walkDirection);
    }
    return true;
}

bool KeyBoard::HandleTypedKeys() {
    try {
        // Returns before the counters are lowered, so key repeats stand still while a shortcut
        // delay runs.
        if (shortcutDelay != 0) return true;
        // The one place the counters run down. It stands before the edit box tests because Escape
        // and the hotkeys need their repeats even when nothing can be typed.
        for (unsigned char& counter : repeatCounters)
            if (counter != 0) --counter;
        Edits* edits = MainForm->Edits;
        if (edits == nullptr || edits->GetCount() == 0 || edits->inputEnabled == 0) {
            deadKeyText = AnsiString();
            return true;
        }
        const int screen = Flow().GetScreenMode();
        if (screen == ScreenModes::kGame && (spaceAttack != 0 || wasdUsed != 0)) return true;
        if (!Flow().CanSendChat()) {
            // Enter starts the chat delay before the keys are read, so drop a
            // pending accent here too, or it would compose with the first key
            // of the next line.
            if (Down(K::kEnter) || Down(K::kTab) || Down(K::kEscape)) deadKeyText = AnsiString();
            return true;
        }
        const bool shift = ShiftDown();
        // All three conditions must hold: ReadPortugueseKeys follows the StringContainer pointer
        // without testing it.
        const bool fileLayout = MainForm->Config->GetKeyboardLayout() == kFileLayout &&
                                MainForm->StringContainer != nullptr &&
                                !MainForm->StringContainer->keyboardKeys.empty();
        AnsiString text;
        AnsiString layoutText;
        // Read before Space, because this call drops a pending accent that was cancelled or
        // belongs to another box, and Space would otherwise type it.
        if (fileLayout)
            layoutText = ReadPortugueseKeys(shift);
        else
            deadKeyText = AnsiString();
        if (Repeat(kSpaceSlot, Down(K::kSpace))) {
            // Space after a dead key types the bare accent and uses it up.
            text += deadKeyText.IsEmpty() ? AnsiString(" ") : deadKeyText;
            deadKeyText = AnsiString();
        }
        text += fileLayout ? layoutText : ReadLegacyLayoutKeys(shift);
        // On the game screen the keypad plays emotes, so its digits are typed in the menus only.
        if (screen == ScreenModes::kMenus) {
            if (Repeat(kPadDecimalSlot, Down(K::kPadDecimal))) text += ".";
            if (Repeat(kPadZeroSlot, Down(K::kPad0))) text += "0";
            for (int n = 0; n < 9; ++n)
                if (Repeat(kPadZeroSlot + 1 + static_cast<unsigned>(n), Down(K::kPadDigits[n])))
                    text += AnsiString(std::string(1, static_cast<char>('1' + n)));
        }
        // Runs even when text was typed, so that a released Backspace resets its counter.
        ApplyBackspace(!text.IsEmpty());
        if (!text.IsEmpty()) edits->TypeText(text);
        return true;
    } catch (const std::exception&) {
        ReleaseModifierKeys();
        return false;
    }
}

// Backspace has its own pace: it deletes at once, again after 62 polls (64 down to 2, about 372
// ms), then every 14 polls (about 84 ms). In a poll that typed something nothing is deleted.
void KeyBoard::ApplyBackspace(bool typedSomething) {
    if (backspaceCounter != 0) --backspaceCounter;
    if (!Down(K::kBackspace)) {
        backspaceCounter = 0;
        return;
    }
    if (typedSomething || backspaceCounter > 2) return;
    MainForm->Edits->Backspace();
    backspaceCounter = backspaceCounter == 0 ? 64 : 16;
}

// Keys pressed in the same poll are typed in table order, not in the order pressed.
AnsiString KeyBoard::ReadLegacyLayoutKeys(bool shift) {
    const int layout = MainForm->Config->GetKeyboardLayout();
    std::string text;
    for (const LegacyLayouts::KeyRow& row : LegacyLayouts::kKeys) {
        if (!Repeat(row.slot, Down(row.code))) continue;
        const char typed = LegacyKeyText(row, layout, shift);
        if (typed != '\0') text += typed;
    }
    for (const LegacyLayouts::LetterRow& row : LegacyLayouts::kLetters) {
        if (!Repeat(row.slot, Down(row.code))) continue;
        const char letter = layout == 3 ? row.layout3Letter : row.letter;
        // Works for a to z only. In layout 3 the key 0x10 holds 'a', which Shift turns into 'A'.
        text += shift ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    return AnsiString(text);
}

AnsiString KeyBoard::ReadPortugueseKeys(bool shift) {
    return ReadPortugueseKeys(shift, *MainForm->StringContainer, MainForm->Edits->GetCount());
}

AnsiString KeyBoard::ReadPortugueseKeys(bool shift, const StringContainer& texts, int boxCount) {
    const bool altGr = Down(K::kRightAlt);
    // Windows reports AltGr as left Ctrl plus right Alt, so right Alt is tested first; otherwise
    // Ctrl would suppress every AltGr character.
    if (!altGr && (CtrlDown() || Down(K::kLeftAlt))) return AnsiString();
    // The box count, not the list's walk cursor: the cursor stands at the
    // count only after a drawing pass walked it, so a poll between a box
    // change and the next drawing would keep a dead key meant for another box.
    const int owner = boxCount;
    if (deadKeyOwner != owner || Down(K::kEnter) || Down(K::kTab) || Down(K::kEscape)) deadKeyText = AnsiString();
    deadKeyOwner = owner;
    if (!deadKeyText.IsEmpty() && Down(K::kBackspace)) {
        deadKeyText = AnsiString();
        // ApplyBackspace runs later in this poll and lowers 64 to 63, above its limit of 2, so
        // this press removes the accent and no letter.
        backspaceCounter = 64;
    }
    static constexpr char kDeadMark[] = "dead:";
    constexpr int kDeadMarkLength = 5;
    AnsiString text;
    for (const StringContainer::KeyboardKey& key : texts.keyboardKeys) {
        // The largest key code, 255, lands on slot 324, the last of the table's 325.
        if (!Repeat(kFileKeySlotBase + key.code, Down(key.code))) continue;
        const AnsiString& typed =
            altGr ? (shift && !key.shiftAltGr.IsEmpty() ? key.shiftAltGr : key.altGr) : (shift ? key.shift : key.plain);
        if (typed.Length() >= kDeadMarkLength && typed.view().substr(0, kDeadMarkLength) == kDeadMark) {
            // A second dead key types the waiting accent by itself before taking its place. An
            // entry "dead:~" has length 6, so SubString(6, 1) leaves "~" pending. An entry with no
            // text leaves the pending accent as it is.
            text += deadKeyText;
            deadKeyText = typed.SubString(kDeadMarkLength + 1, typed.Length() - kDeadMarkLength);
        } else if (!typed.IsEmpty()) {
            text += deadKeyText.IsEmpty() ? typed : texts.Compose(deadKeyText, typed);
            deadKeyText = AnsiString();
        }
    }
    return text;
}
