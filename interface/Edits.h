#pragma once
// The text-entry boxes of every screen, addressed by id: their typing rules,
// the one focused box, the caret blink phase, the chat-input lock and the
// flags through which the frame composition learns what to redraw. It draws
// nothing itself. Operations by id act on the first box with that id and do
// nothing when there is none.

#include <cstdint>
#include <string_view>
#include <vector>

#include "interface/Edit.h"
#include "runtime/system/AnsiString.h"

class Edits {
public:
    using AnsiString = System::AnsiString;

    static constexpr int kChatInputId = 11;
    static constexpr int kChatLockTicks = 150;  // timer ticks of 600 ms: 90 s
    static constexpr int kNumericCeiling = 10000000;

    explicit Edits(int colour);

    // List and focus. The new box takes the focus.
    void AddEdit(int id, int screen, int x, int y, int width, int height);
    void RemoveEdit(int id);
    void Clear();
    int GetCount() const { return static_cast<int>(boxes_.size()); }
    void FocusEdit(int id);
    bool FocusClickedEdit(Edit clicked);
    void FocusNext();
    void UnfocusAll();
    bool IsFocused(int id) const;

    // The drawing cursor.
    void MoveFirst();
    void MoveNext();
    bool IsAtEnd() const;
    Edit GetCurrentEdit() const;

    // Typing.
    void TypeText(AnsiString text);
    void Backspace();
    void TypeLineBreak();
    bool ClearFocusedText();
    // Clipboard text arrives as UTF-8: it is brought to the boxes' code page
    // and typed like keys, line breaks going to a multi-line box as such.
    void PasteText(std::string_view utf8);
    // UTF-8 to the boxes' single-byte code page; what that page cannot hold,
    // and broken sequences, are dropped. Line breaks become character 13
    // (CR LF as one) when keepLineBreaks is set; otherwise CR, LF and TAB go.
    static std::string ToCodePage(std::string_view utf8, bool keepLineBreaks);

    // Content.
    void SetText(int id, AnsiString text);
    AnsiString GetText(int id);
    int GetTextLength(int id) const;

    // Settings.
    void SetNumericRange(int id, int minimum, int maximum);
    void SetCaseMode(int id, int mode);
    void EnableChangeNotify(int id);
    void SetVisible(int id, int flag);
    void SetTextColor(int id, int colour);
    void SetPosition(int id, int x, int y);
    void SetBackgroundVisible(int id, int flag);
    void SetMultiLine(int id, int flag);
    void SetBorderVisible(int id, int flag);
    void SetPasswordMode(int id, int flag);
    void SetShowStrength(int id, int flag);
    void DisallowDoubleSpaces(int id);
    void DisallowLeadingSpace(int id);
    void SetAllowSpaces(int id, int flag);
    void SetCharFilter(int id, int filter);
    void SetMaxLength(int id, int length);
    void SetEditable(int id, int flag);

    // Multi-line scrolling; each acts only on a multi-line box.
    int GetScrollOffset(int id) const;
    void SetPendingScroll(int id, int offset);
    void SetScrollOffset(int id, int offset);
    void ScrollUp(int id);
    void ScrollDown(int id);
    void SetFirstVisibleLine(int id, int line);
    int GetFirstVisibleLine(int id) const;
    void SetVisibleLineCount(int id, int count);
    int GetVisibleLineCount(int id) const;
    void SetLineCount(int id, int count);
    int GetLineCount(int id) const;

    // Password checks.
    static int GetPasswordStrength(AnsiString text);
    int GetPasswordProblem(int id) const;
    static bool HasFewDistinctChars(AnsiString text);
    static bool IsValidEmail(AnsiString text);

    // Timer and redraw.
    void TimerTick();
    void LockChatInput();
    bool ConsumeTickRedraw();
    bool ConsumeTextChanged();
    bool HasDirtyEdit() const;
    bool ConsumeDirty(int id);

    uint8_t caretPhase = 0;
    uint8_t inputEnabled = 1;  // typing and focus clicks reach the boxes only while 1
    uint8_t chatLockActive = 0;
    int colour;
    uint8_t tickRedraw = 0;
    uint8_t textChanged = 0;
    int chatLockCountdown = 0;
    int focusedId = 0;  // id of the focused box, 0 when none: for readers that need only the id

    // The box with the id, to read its rules; none when there is none.
    const Edit* Find(int id) const;

private:
    Edit* Find(int id);
    Edit* FirstFocusedEditable();
    void TypeChar(Edit& box, char c);
    void ClampScroll(Edit& box, int offset);
    void SetFocused(Edit* box);
    static void ApplyCaseMode(Edit& box);

    std::vector<Edit> boxes_;
    int cursor_ = -1;
};
