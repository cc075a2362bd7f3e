#pragma once
// The text-entry boxes of every screen, addressed by id. So far only the
// list, its walk, the focus and the two flags the main form and the
// draw-rate unit read and write directly; typing and drawing come later.

#include <vector>

#include "interface/Edit.h"

class Edits {
public:
    explicit Edits(int colour);

    // The new box gets the focus.
    void AddEdit(int id, int screen, int x, int y, int width, int height);
    void RemoveEdit(int id);
    void Clear();
    int GetCount() const { return static_cast<int>(boxes_.size()); }
    void MoveFirst() { cursor_ = 0; }
    void MoveNext() { ++cursor_; }
    bool IsAtEnd() const { return cursor_ >= boxes_.size(); }
    Edit GetCurrentEdit() const { return IsAtEnd() ? Edit{} : boxes_[cursor_]; }
    void FocusEdit(int id) { focusedId = id; }
    void FocusClickedEdit(Edit clicked) { FocusEdit(clicked.id); }
    void TimerTick();
    // Answers and clears the text-changed flag.
    bool ConsumeTextChanged();
    // Appends to the focused box.
    void TypeText(const System::AnsiString& text);
    // The focused box loses its last character.
    void Backspace();
    // False when there was nothing to clear.
    bool ClearFocusedText();
    System::AnsiString GetText(int id) const;

    int colour;
    int focusedId = 0;          // 0: no box has the focus
    unsigned char inputEnabled = 0;  // typing and focus clicks reach the boxes only while 1
    unsigned char textChanged = 0;

private:
    std::vector<Edit> boxes_;
    std::size_t cursor_ = 0;
};
