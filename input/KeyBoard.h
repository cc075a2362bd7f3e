#pragma once
// The polled keyboard: on every 6 ms tick the main form calls PollKeyboard,
// which reads the device's 256 key flags into the form's key table and runs
// the chain of handlers (menu keys, edit keys, game keys, typed keys). It
// holds every piece of keyboard state that outlives one poll. The main form
// hands over its keyboard device, its key table and its activity test.

#include <cstddef>
#include <functional>

#include "runtime/system/AnsiString.h"

class TDx_Input;
class TDx_InputDevice;
class TDIKeyboardState;
class StringContainer;

class KeyBoard {
public:
    struct Devices {
        TDx_Input* input = nullptr;
        TDx_InputDevice* device = nullptr;
        TDIKeyboardState* state = nullptr;
        const void* deviceId = nullptr;
        std::function<bool()> isActive;
        // Tab and Enter for the edit boxes, which this layer cannot name.
        std::function<bool()> editKeys;
    };

    static constexpr std::size_t kSlotCount = 325;
    // Slots that are not the key's own letter or layout slot.
    static constexpr unsigned kSpaceSlot = 0;
    static constexpr unsigned kEscapeSlot = 34;
    static constexpr unsigned kPasteSlot = 43;  // the V key's own slot, so the chord's V is not typed
    static constexpr unsigned kPadDecimalSlot = 48;
    static constexpr unsigned kPadZeroSlot = 49;  // keypad 1 to 9 follow
    static constexpr unsigned kFirstHotkeySlot = 61;
    static constexpr unsigned kFileKeySlotBase = 69;  // the file-defined layout: key code + 69

    KeyBoard();
    ~KeyBoard() = default;

    void Attach(Devices devices) { devices_ = std::move(devices); }

    void PollKeyboard();
    bool HandleMenuKeys();
    bool HandleEditKeys();
    bool HandleGameKeys();
    bool HandleTypedKeys();

    bool TakeKeyRepeat(unsigned slot);
    void ResetKeyRepeat(unsigned slot) { repeatCounters[slot] = 0; }
    bool TakeKeyDelay();
    void ReleaseModifierKeys();
    bool UpdateWalkDirection();
    static bool IsAnyWindowOpen();
    // Answers and clears the Delete-key flag.
    bool WasDeletePressed();

    System::AnsiString ReadPortugueseKeys(bool shift);
    // The same over a given key list, with boxCount boxes in the edit list.
    System::AnsiString ReadPortugueseKeys(bool shift, const StringContainer& texts, int boxCount);
    System::AnsiString ReadLegacyLayoutKeys(bool shift);

    unsigned char repeatCounters[kSlotCount];
    System::AnsiString deadKeyText;
    int deadKeyOwner = -1;
    unsigned char walkDownHeld = 0, walkLeftHeld = 0, walkUpHeld = 0, walkRightHeld = 0;
    unsigned char shortcutDelay = 0;
    unsigned char backspaceCounter = 0;
    unsigned char tabDelay = 0;
    unsigned char enterDelay = 0;
    unsigned char menuEnterDelay = 0;
    unsigned char softpadDelay = 0;
    unsigned char walking = 0;
    unsigned char wasdUsed = 0;
    unsigned char ctrlAttack = 0;
    unsigned char spaceAttack = 0;
    unsigned char deletePressed = 0;
    unsigned char walkDirection = 0;
    unsigned char previousWalkDirection = 0;

private:
    bool Down(int code) const;
    bool ShiftDown() const;
    bool CtrlDown() const;
    // The repeat rule on one slot for a key that is down or up in this poll.
    bool Repeat(unsigned slot, bool down);
    void ClearDelaysOnScreenChange(int screenMode);
    void TakePasteRepeat();
    void RunChain();
    void ApplyBackspace(bool typedSomething);
    System::AnsiString PasteText(std::size_t limit) const;
    bool RunMenuKeys();
    bool RunGameKeys();
    bool RunAltShortcut();
    void RunSoftpadKeys();
    void ReadWalkKeys();

    Devices devices_;
    // -1 until the first active poll; the screen mode the delays belong to.
    int lastScreenMode_ = -1;
};
