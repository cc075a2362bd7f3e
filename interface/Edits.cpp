/*
 * Keeps the text-entry boxes in one ordered list and applies focus, typing, scrolling and redraw
 * rules to them. Typed text goes through TypeText, which hands each byte to TypeChar for filtering
 * and then fixes the capitals; pasted text is first converted from UTF-8 and split at line breaks.
 * Callers name a box by its id, and calls for an unknown id change no box. Wrapping is measured by
 * the drawing code, which reports line counts back here for the scroll limits. Changes are left in
 * flags that the Consume methods read and clear.
 */
#include "interface/Edits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using System::AnsiString;

constexpr char kLineBreak = 13;
constexpr std::string_view kSpecialChars = "!_+-*^@&";
constexpr std::string_view kNameSymbols = "!#$%&*+-.@^_";

bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return IsUpper(c) || IsLower(c); }

// Bytes that never go into a box: every box's text ends up in a request, where
// control bytes break the line and 0xFE and 0xFF are the number-encoding and
// separator bytes; letting them in would split or forge fields.
bool IsUnsafe(unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xFE || c == 0xFF; }

// Spaces do not get this far, since TypeChar decides them by allowSpaces, and unsafe bytes are
// refused before the filter is asked. An unknown filter number refuses everything, so a wrong
// setting makes a box that takes spaces at most.
bool FilterAccepts(int filter, unsigned char c) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            return (c >= 0x21 && c <= 0x7E) || c >= 0xA1;
        case 2:
            return IsLetter(c) || IsDigit(c) || kNameSymbols.find(static_cast<char>(c)) != std::string_view::npos;
        case 3:
            return c != '.' && FilterAccepts(2, c);
        case 4:
            return IsLetter(c) || IsDigit(c);
        case 5:
            return IsLetter(c);
        default:
            return false;
    }
}

// The value of a text of digits, saturating well above any numeric maximum.
long long DigitsValue(const AnsiString& text) {
    long long value = 0;
    for (const char ch : text.view()) {
        // Capping at every step keeps value * 10 inside long long however long the text is. The
        // subtraction assumes digits, which TypeChar has checked for the character it adds.
        value = std::min<long long>(value * 10 + (ch - '0'), 100LL * Edits::kNumericCeiling);
    }
    return value;
}

// The code page's characters 0x80..0x9F; 0 where it has none.
constexpr std::array<uint16_t, 32> kHighPage = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Others are looked up, and the
// index gives the byte: 0x20AC sits at index 0 and becomes 0x80. The result is -1 where the code
// page has no such character, and the caller drops it.
int CodePageByte(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighPage.size(); ++i) {
        if (kHighPage[i] != 0 && kHighPage[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

}  // namespace

Edits::Edits(int colour) : colour(colour) {}

// ---- List and focus ---------------------------------------------------------

Edit* Edits::Find(int id) {
    // Where ids repeat, the first box in list order is found. The pointer leads into the list, so
    // it must not be kept across adding or removing boxes.
    for (Edit& e : boxes_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

const Edit* Edits::Find(int id) const {
    for (const Edit& e : boxes_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

// Clears the flag on all boxes before setting one, so at most one box has the focus, and keeps
// focusedId in step, with 0 for none. The pointer must be null or point into boxes_, as a copy
// would take the flag without the list noticing.
void Edits::SetFocused(Edit* box) {
    for (Edit& e : boxes_) e.focused = 0;
    if (box != nullptr) box->focused = 1;
    focusedId = box != nullptr ? box->id : 0;
}

// The new box goes to the end of the list and takes the focus. Its address is taken after
// push_back because only the stored copy counts. Ids are not checked for duplicates.
void Edits::AddEdit(int id, int screen, int x, int y, int width, int height) {
    SetFocused(nullptr);
    Edit e;
    e.left = x;
    e.top = y;
    e.width = width;
    e.height = height;
    e.textColour = colour;
    e.id = id;
    e.screen = screen;
    boxes_.push_back(e);
    SetFocused(&boxes_.back());
}

void Edits::RemoveEdit(int id) {
    const auto it = std::find_if(boxes_.begin(), boxes_.end(), [id](const Edit& e) { return e.id == id; });
    if (it == boxes_.end()) return;
    // Read before the erase, which ends the life of the box behind the iterator.
    if (it->reportsChanges) textChanged = 1;
    boxes_.erase(it);
    // If the removed box had the focus, no other box inherits it and focusedId becomes 0.
    const auto focused = std::find_if(boxes_.begin(), boxes_.end(), [](const Edit& e) { return e.focused != 0; });
    focusedId = focused != boxes_.end() ? focused->id : 0;
    // IsAtEnd tests for equality with the size, so a cursor left beyond the end would never match
    // and a walk would not stop.
    if (cursor_ > static_cast<int>(boxes_.size())) cursor_ = static_cast<int>(boxes_.size());
    if (boxes_.empty()) cursor_ = -1;
}

void Edits::Clear() {
    boxes_.clear();
    cursor_ = -1;
    focusedId = 0;
}

// An unknown id takes the focus away from every box, since Find then returns null.
void Edits::FocusEdit(int id) { SetFocused(Find(id)); }

// The argument is a copy, so the stored box is looked up again by id. If it is gone, the focus is
// cleared and the result is false.
bool Edits::FocusClickedEdit(Edit clicked) {
    Edit* box = Find(clicked.id);
    SetFocused(box);
    return box != nullptr;
}

// Goes round in list order: with three boxes and the focus on index 2, (2 + 1) % 3 leads back to
// 0. Whether the next box is visible or editable plays no part. Without a focused box nothing
// happens, which also keeps the modulus away from an empty list.
void Edits::FocusNext() {
    const auto it = std::find_if(boxes_.begin(), boxes_.end(), [](const Edit& e) { return e.focused != 0; });
    if (it == boxes_.end()) return;
    const std::size_t next = (static_cast<std::size_t>(it - boxes_.begin()) + 1) % boxes_.size();
    SetFocused(&boxes_[next]);
}

void Edits::UnfocusAll() { SetFocused(nullptr); }

bool Edits::IsFocused(int id) const {
    const Edit* e = Find(id);
    return e != nullptr && e->focused != 0;
}

// The cursor is -1 for an empty list, an index during a walk, and the size once past the last box.
// There is one cursor for the whole list, so two walks cannot overlap.
void Edits::MoveFirst() { cursor_ = boxes_.empty() ? -1 : 0; }

void Edits::MoveNext() {
    if (cursor_ < static_cast<int>(boxes_.size())) ++cursor_;
}

bool Edits::IsAtEnd() const { return boxes_.empty() || cursor_ == static_cast<int>(boxes_.size()); }

// Returns a copy, so changes have to go through the setters. Off the list it returns a default
// Edit with id 0 rather than failing.
Edit Edits::GetCurrentEdit() const {
    if (cursor_ < 0 || cursor_ >= static_cast<int>(boxes_.size())) return Edit{};
    return boxes_[static_cast<std::size_t>(cursor_)];
}

// ---- Typing -------------------------------------------------------------------

void Edits::TypeChar(Edit& box, char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnsafe(c)) return;
    if (box.text.Length() >= box.maxLength) return;
    if (c == ' ') {
        if (box.text.IsEmpty() && box.noLeadingSpace) return;
        if (!box.text.IsEmpty() && box.text[box.text.Length()] == ' ' && box.noDoubleSpaces) return;
    }
    // Set before the digit and filter checks, so a refused character still causes a redraw, and a
    // multi-line box still jumps back to its end.
    box.dirty = 1;
    if (box.multiLine) box.scrollOffset = 0;
    if (box.numeric) {
        if (!IsDigit(c)) return;
        // With a maximum of 250, typing 7 after "25" gives 257, which is cut to "250". With a
        // maximum of 9 or less the new digit replaces the old one: at maximum 5, typing 4 over "3"
        // gives "4", and typing 8 gives "5". The minimum is not applied here, because a number may
        // pass through smaller values while it is typed; GetText raises it.
        if (box.numericMaximum > 9) {
            box.text += AnsiString(ch);
        } else {
            box.text = AnsiString(ch);
        }
        if (DigitsValue(box.text) > box.numericMaximum) box.text = AnsiString(box.numericMaximum);
        return;
    }
    // A space depends on allowSpaces alone, so a box limited to letters by its filter can still
    // take spaces.
    if (c == ' ') {
        if (box.allowSpaces) box.text += AnsiString(ch);
        return;
    }
    if (FilterAccepts(box.charFilter, c)) box.text += AnsiString(ch);
}

// Works over the whole text after each typing step, and on ASCII letters alone. Modes 3 and 5 look
// at the first character, so the text must not be empty; TypeText makes sure of that before
// calling.
void Edits::ApplyCaseMode(Edit& box) {
    std::string t = box.text.str();
    auto upper = [](char& ch) {
        if (IsLower(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch - 'a' + 'A');
    };
    auto lower = [](char& ch) {
        if (IsUpper(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch - 'A' + 'a');
    };
    switch (box.caseMode) {
        case 1:
        case 4:
            std::for_each(t.begin(), t.end(), upper);
            break;
        case 2:
            std::for_each(t.begin(), t.end(), lower);
            break;
        case 3:
            upper(t[0]);
            break;
        case 5: {
            upper(t[0]);
            int kept = 0;
            bool previousKept = false;
            // Keeps the first two capitals that do not directly follow a kept one and lowers the
            // rest. "McDONALD" becomes "McDonald": M and D are kept, O comes right after a kept
            // capital, and from there on two have been kept already.
            for (char& ch : t) {
                if (!IsUpper(static_cast<unsigned char>(ch))) {
                    previousKept = false;
                } else if (kept < 2 && !previousKept) {
                    ++kept;
                    previousKept = true;
                } else {
                    lower(ch);
                    previousKept = false;
                }
            }
            break;
        }
        default:
            return;
    }
    box.text = AnsiString(std::move(t));
}

void Edits::TypeText(AnsiString text) {
    if (text.IsEmpty()) return;
    for (Edit& box : boxes_) {
        // A full box is passed over before any character is tried, so it neither shows its length
        // counter nor reports a change.
        if (!box.focused || !box.editable || box.text.Length() >= box.maxLength) continue;
        const AnsiString old = box.text;
        for (const char ch : text.view()) TypeChar(box, ch);
        if (box.text.IsEmpty()) continue;
        box.lengthCounter = 2;
        // The comparison is with the text before typing, so characters that were all refused, or a
        // digit replaced by the same digit, raise no notice.
        if (box.reportsChanges && box.text != old) textChanged = 1;
        ApplyCaseMode(box);
        return;
    }
}

// Null when the focused box is not editable, as the chat line is while LockChatInput holds it;
// Backspace, ClearFocusedText and PasteText then do nothing.
Edit* Edits::FirstFocusedEditable() {
    for (Edit& e : boxes_) {
        if (e.focused && e.editable) return &e;
    }
    return nullptr;
}

void Edits::Backspace() {
    Edit* box = FirstFocusedEditable();
    if (box == nullptr) return;
    if (!box->text.IsEmpty()) box->dirty = 1;
    if (box->multiLine) box->scrollOffset = 0;
    // Raised even when the text is already empty and nothing is removed.
    if (box->reportsChanges) textChanged = 1;
    if (!box->text.IsEmpty()) box->text.SetLength(box->text.Length() - 1);
}

// Adds the break directly because TypeChar refuses control bytes, 13 among them. A one-line box
// gets no character, but still raises textChanged if it reports changes.
void Edits::TypeLineBreak() {
    for (Edit& box : boxes_) {
        if (!box.focused || !box.editable || box.text.Length() >= box.maxLength) continue;
        if (box.multiLine) {
            box.text += AnsiString(kLineBreak);
            box.scrollOffset = 0;
        }
        if (box.reportsChanges) textChanged = 1;
    }
}

// The result tells whether the text changed. A numeric box goes back to its minimum instead of
// becoming empty, so with a minimum of 1 clearing "25" leaves "1" and returns true, and clearing
// again returns false.
bool Edits::ClearFocusedText() {
    Edit* box = FirstFocusedEditable();
    if (box == nullptr) return false;
    if (!box->text.IsEmpty()) box->dirty = 1;
    if (box->multiLine) box->scrollOffset = 0;
    if (box->reportsChanges) textChanged = 1;
    if (box->numeric) {
        const AnsiString minimum(box->numericMinimum);
        if (box->text == minimum) return false;
        box->text = minimum;
        return true;
    }
    const bool had = !box->text.IsEmpty();
    box->text = AnsiString();
    return had;
}

// Decodes UTF-8 into one byte per character and drops what the code page lacks. The bytes E2 82 AC
// give 0x02, then 0x82, then 0x20AC, which becomes 0x80. Control characters other than tab and
// line breaks pass through; TypeChar refuses them later.
std::string Edits::ToCodePage(std::string_view utf8, bool keepLineBreaks) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            ++i;  // a stray continuation byte or no UTF-8 at all
            continue;
        }
        bool whole = true;
        std::size_t k = 1;
        for (; k <= static_cast<std::size_t>(extra); ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                whole = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        if (!whole) {
            // k is the offset of the byte that failed, so the lead and its good continuation bytes
            // are skipped. For E2 82 41, i moves by 2 and 41 is read as a character of its own.
            i += k;  // drop the broken sequence; a byte that cut it starts anew
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp == '\r' || cp == '\n') {
            // In a box of one line the break vanishes without a substitute, so two pasted lines
            // are joined directly.
            if (!keepLineBreaks) continue;
            // A carriage return followed by a line feed counts as one break; either alone counts
            // as one too.
            if (cp == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
            out += kLineBreak;
            continue;
        }
        if (cp == '\t') continue;
        const int b = CodePageByte(cp);
        if (b >= 0) out += static_cast<char>(b);
    }
    return out;
}

void Edits::PasteText(std::string_view utf8) {
    const Edit* box = FirstFocusedEditable();
    if (box == nullptr) return;
    const std::string text = ToCodePage(utf8, box->multiLine != 0);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kLineBreak, start);
        // For the last piece end is npos, and the oversized length makes substr take what remains.
        // A break at the end of the text leaves start equal to the size, which gives an empty
        // piece that TypeText ignores.
        TypeText(AnsiString(std::string_view(text).substr(start, end - start)));
        if (end == std::string::npos) return;
        TypeLineBreak();
        start = end + 1;
    }
}

// ---- Content and settings ------------------------------------------------------

void Edits::SetText(int id, AnsiString text) {
    // The text is stored as given: the filters, the length limit and the case mode apply to
    // typing. The offset of 10000 stands for the top, since DrawText limits it to the hidden lines
    // and so shows a long text from its beginning. textChanged is raised whether or not the box
    // reports changes.
    Edit* e = Find(id);
    if (e == nullptr) return;
    if (e->multiLine) e->scrollOffset = 10000;
    e->text = std::move(text);
    textChanged = 1;
}

// Raises a number below the minimum and stores it back, so reading can alter the box: with a
// minimum of 10, "5" is returned and kept as "10". Empty text stays empty, so callers must expect
// it from a numeric box as well.
AnsiString Edits::GetText(int id) {
    Edit* e = Find(id);
    if (e == nullptr) return AnsiString();
    if (e->numeric && !e->text.IsEmpty() && e->text.ToInt() < e->numericMinimum)
        e->text = AnsiString(e->numericMinimum);
    return e->text;
}

int Edits::GetTextLength(int id) const {
    const Edit* e = Find(id);
    return e != nullptr ? e->text.Length() : 0;
}

// The maximum is held to kNumericCeiling, which DigitsValue's own cap relies on to stay above any
// limit it is compared with. Text already in the box is left as it is.
void Edits::SetNumericRange(int id, int minimum, int maximum) {
    if (Edit* e = Find(id)) {
        e->numeric = 1;
        e->numericMinimum = minimum;
        e->numericMaximum = std::min(maximum, kNumericCeiling);
    }
}

void Edits::SetCaseMode(int id, int mode) {
    if (Edit* e = Find(id)) e->caseMode = mode;
}
void Edits::EnableChangeNotify(int id) {
    if (Edit* e = Find(id)) e->reportsChanges = 1;
}
void Edits::SetVisible(int id, int flag) {
    if (Edit* e = Find(id)) e->visible = static_cast<uint8_t>(flag != 0);
}
void Edits::SetTextColor(int id, int colour) {
    if (Edit* e = Find(id)) e->textColour = colour;
}
void Edits::SetPosition(int id, int x, int y) {
    if (Edit* e = Find(id)) {
        e->left = x;
        e->top = y;
    }
}
void Edits::SetBackgroundVisible(int id, int flag) {
    if (Edit* e = Find(id)) e->backgroundVisible = static_cast<uint8_t>(flag != 0);
}
void Edits::SetMultiLine(int id, int flag) {
    if (Edit* e = Find(id)) {
        e->multiLine = static_cast<uint8_t>(flag != 0);
        e->firstVisibleLine = 0;
    }
}
void Edits::SetBorderVisible(int id, int flag) {
    if (Edit* e = Find(id)) e->borderVisible = static_cast<uint8_t>(flag != 0);
}
void Edits::SetPasswordMode(int id, int flag) {
    if (Edit* e = Find(id)) e->password = static_cast<uint8_t>(flag != 0);
}
void Edits::SetShowStrength(int id, int flag) {
    if (Edit* e = Find(id)) e->showStrength = static_cast<uint8_t>(flag != 0);
}
void Edits::DisallowDoubleSpaces(int id) {
    if (Edit* e = Find(id)) e->noDoubleSpaces = 1;
}
void Edits::DisallowLeadingSpace(int id) {
    if (Edit* e = Find(id)) e->noLeadingSpace = 1;
}
void Edits::SetAllowSpaces(int id, int flag) {
    if (Edit* e = Find(id)) e->allowSpaces = static_cast<uint8_t>(flag != 0);
}
void Edits::SetCharFilter(int id, int filter) {
    if (Edit* e = Find(id)) e->charFilter = filter;
}
// Limits further typing; a text that is already longer is not cut.
void Edits::SetMaxLength(int id, int length) {
    if (Edit* e = Find(id)) e->maxLength = length;
}
void Edits::SetEditable(int id, int flag) {
    if (Edit* e = Find(id)) e->editable = static_cast<uint8_t>(flag != 0);
}

// ---- Multi-line scrolling -------------------------------------------------------

void Edits::ClampScroll(Edit& box, int offset) {
    // Both counts come from the last drawing, so before the first one they are 0 and any offset
    // becomes 0. visibleLineCount is one less than the rows that fit: 10 lines and a count of 5
    // allow an offset up to 5, which covers the extra empty row after a trailing break. DrawText
    // limits the offset again to what is really hidden.
    const int hidden = box.lineCount - box.visibleLineCount;
    box.scrollOffset = hidden > 0 ? std::clamp(offset, 0, hidden) : 0;
}

int Edits::GetScrollOffset(int id) const {
    const Edit* e = Find(id);
    return e != nullptr && e->multiLine ? e->scrollOffset : 0;
}
// For a scroll wanted before the text has been wrapped and counted; SetVisibleLineCount applies it
// during the next drawing, where SetScrollOffset would clamp it with old counts at once.
void Edits::SetPendingScroll(int id, int offset) {
    Edit* e = Find(id);
    if (e != nullptr && e->multiLine) e->pendingScroll = offset;
}
void Edits::SetScrollOffset(int id, int offset) {
    Edit* e = Find(id);
    if (e != nullptr && e->multiLine) ClampScroll(*e, offset);
}
// Up means further from the end of the text, so the offset grows here and shrinks in ScrollDown,
// where 0 shows the newest lines.
void Edits::ScrollUp(int id) {
    Edit* e = Find(id);
    if (e != nullptr && e->multiLine) ClampScroll(*e, e->scrollOffset + 1);
}
void Edits::ScrollDown(int id) {
    Edit* e = Find(id);
    if (e != nullptr && e->multiLine && e->scrollOffset > 0) --e->scrollOffset;
}
void Edits::SetFirstVisibleLine(int id, int line) {
    Edit* e = Find(id);
    if (e != nullptr && e->multiLine) e->firstVisibleLine = line;
}
int Edits::GetFirstVisibleLine(int id) const {
    const Edit* e = Find(id);
    return e != nullptr && e->multiLine ? e->firstVisibleLine : 0;
}
void Edits::SetVisibleLineCount(int id, int count) {
    Edit* e = Find(id);
    if (e == nullptr || !e->multiLine) return;
    e->visibleLineCount = count;
    // Must run after SetLineCount in the same drawing, or the clamp would use the previous text's
    // length. Setting -1 afterwards makes the request count once.
    if (e->pendingScroll != -1) {
        ClampScroll(*e, e->pendingScroll);
        e->pendingScroll = -1;
    }
}
// Adds the first row, which the stored count leaves out, so callers get the number of rows that
// fit.
int Edits::GetVisibleLineCount(int id) const {
    const Edit* e = Find(id);
    return e != nullptr && e->multiLine ? e->visibleLineCount + 1 : 0;
}
void Edits::SetLineCount(int id, int count) {
    Edit* e = Find(id);
    if (e != nullptr && e->multiLine) e->lineCount = count;
}
int Edits::GetLineCount(int id) const {
    const Edit* e = Find(id);
    return e != nullptr && e->multiLine ? e->lineCount : 0;
}

// ---- Password checks ---------------------------------------------------------------

int Edits::GetPasswordStrength(AnsiString text) {
    if (text.IsEmpty()) return 0;
    int upper = 0, lower = 0, digit = 0, special = 0;
    for (const char ch : text.view()) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUpper(c)) upper = 1;
        // The range runs on past z to 0x7F, so a few symbols count as lower case;
        // GetPasswordProblem uses the same range.
        if (c >= 'a' && c <= 0x7F) lower = 1;
        if (IsDigit(c)) digit = 1;
        if (kSpecialChars.find(ch) != std::string_view::npos) special = 1;
    }
    const int length = text.Length();
    const int classes = upper + lower + digit + special;
    // One point for each character beyond six and one for each class used. "Abcdef12" has 2 + 3 =
    // 5 points; "Abcdef1!" has 2 + 4 and the extra point for four classes, so 7. Length alone does
    // not help much: 20 lower-case letters would have 15 points but are held to 5, and two classes
    // reach 6, or 7 from 16 characters on.
    int points = std::max(length - 6, 0) + classes;
    if (classes <= 1) {
        points = std::min(points, 5);
    } else if (classes == 2) {
        points = std::min(points, length >= 16 ? 7 : 6);
    }
    if (classes == 4) ++points;
    return std::min(points, 10);
}

// Returns the first failing check, so the order decides which problem the user hears of. 4 is too
// short, 5 too few different characters, -1 no capital, -2 no lower case, -3 neither digit nor
// special character, and -100 no such box. "abcabc" passes the first two with three different
// characters and gives -1; "Abcdef" gives -3.
int Edits::GetPasswordProblem(int id) const {
    const Edit* e = Find(id);
    if (e == nullptr) return -100;
    const std::string_view t = e->text.view();
    if (t.size() < 6) return 4;
    if (HasFewDistinctChars(e->text)) return 5;
    auto any = [t](auto test) {
        return std::any_of(t.begin(), t.end(), [&](char ch) { return test(static_cast<unsigned char>(ch)); });
    };
    if (!any([](unsigned char c) { return IsUpper(c); })) return -1;
    if (!any([](unsigned char c) { return c >= 'a' && c <= 0x7F; })) return -2;
    if (!any([](unsigned char c) {
            return IsDigit(c) || kSpecialChars.find(static_cast<char>(c)) != std::string_view::npos;
        }))
        return -3;
    return 0;
}

bool Edits::HasFewDistinctChars(AnsiString text) {
    std::array<bool, 256> seen{};
    int distinct = 0;
    for (const char ch : text.view()) {
        // The cast keeps the index within 0 to 255; a plain char may be negative for bytes above
        // 0x7F.
        bool& s = seen[static_cast<unsigned char>(ch)];
        if (!s) ++distinct;
        s = true;
    }
    return distinct < 3;
}

bool Edits::IsValidEmail(AnsiString text) {
    const std::string_view t = text.view();
    if (t.size() < 5) return false;
    const std::size_t at = t.find('@', 1);
    return at != std::string_view::npos && t.find('.', at + 1) != std::string_view::npos;
}

// ---- Timer and redraw ---------------------------------------------------------------

void Edits::TimerTick() {
    // The lock outlasts the hidden line by one tick. From a countdown of 3, the third tick reaches
    // 0 and the code below shows the line while the lock is still active; the fourth reaches -1
    // and ends the lock.
    if (chatLockActive) {
        --chatLockCountdown;
        if (chatLockCountdown < 0) chatLockActive = 0;
    }
    // The chat line comes back when the lock runs out whatever box has the
    // focus then; tied to the focus it could stay hidden until the next login.
    if (chatLockActive && chatLockCountdown == 0) {
        if (Edit* chat = Find(kChatInputId)) {
            chat->visible = 1;
            chat->editable = 1;
        }
    }
    tickRedraw = 1;
    for (Edit& e : boxes_) {
        if (!e.focused) continue;
        // A focused box that reports changes raises textChanged on each tick while input is
        // enabled, even if nobody typed.
        if (e.reportsChanges && inputEnabled) textChanged = 1;
        if (e.lengthCounter > 0) --e.lengthCounter;
        e.dirty = 1;
        break;
    }
    caretPhase ^= 1;
}

// The focus stays where it is, but with editable cleared the keys no longer reach the chat line.
// Calling it again starts the countdown afresh, and the countdown runs even if the chat box does
// not exist.
void Edits::LockChatInput() {
    if (Edit* chat = Find(kChatInputId)) {
        chat->visible = 0;
        chat->editable = 0;
    }
    chatLockActive = 1;
    chatLockCountdown = kChatLockTicks;
}

bool Edits::ConsumeTickRedraw() {
    const bool redraw = tickRedraw != 0;
    tickRedraw = 0;
    return redraw;
}

// Reading clears the flag, so several changes between two calls are reported once, and a second
// reader would miss what the first has taken. The flag does not say which box changed.
bool Edits::ConsumeTextChanged() {
    const bool changed = textChanged != 0;
    textChanged = 0;
    return changed;
}

// Leaves the flags set; each box has to be cleared by ConsumeDirty with its own id, or this stays
// true.
bool Edits::HasDirtyEdit() const {
    return std::any_of(boxes_.begin(), boxes_.end(), [](const Edit& e) { return e.dirty != 0; });
}

bool Edits::ConsumeDirty(int id) {
    Edit* e = Find(id);
    if (e == nullptr) return false;
    const bool dirty = e->dirty != 0;
    e->dirty = 0;
    return dirty;
}
