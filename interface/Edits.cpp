#include "interface/Edits.h"

Edits::Edits(int colour) : colour(colour) {}

void Edits::AddEdit(int id, int screen, int x, int y, int width, int height) {
    boxes_.push_back({x, y, width, height, id, screen, {}});
    FocusEdit(id);
}

void Edits::RemoveEdit(int id) {
    std::erase_if(boxes_, [id](const Edit& e) { return e.id == id; });
    if (focusedId == id) focusedId = 0;
}

void Edits::Clear() {
    boxes_.clear();
    cursor_ = 0;
    focusedId = 0;
}

void Edits::TimerTick() {}

bool Edits::ConsumeTextChanged() {
    const bool changed = textChanged != 0;
    textChanged = 0;
    return changed;
}

void Edits::TypeText(const System::AnsiString& text) {
    for (Edit& e : boxes_)
        if (e.id == focusedId && focusedId != 0) e.text += text;
}

void Edits::Backspace() {
    for (Edit& e : boxes_)
        if (e.id == focusedId && focusedId != 0 && !e.text.IsEmpty()) e.text.SetLength(e.text.Length() - 1);
}

bool Edits::ClearFocusedText() {
    for (Edit& e : boxes_) {
        if (e.id != focusedId || focusedId == 0 || e.text.IsEmpty()) continue;
        e.text = System::AnsiString();
        return true;
    }
    return false;
}

System::AnsiString Edits::GetText(int id) const {
    for (const Edit& e : boxes_)
        if (e.id == id) return e.text;
    return System::AnsiString();
}
