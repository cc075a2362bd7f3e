/*
 * Breaks texts into lines by measured pixel width and keeps them with a tag each and a short list
 * of marked rows. Both Add methods mark first, then wrap, then append, because a mark is the line
 * count before the text's own lines go in. One takes the caller's measure; the other measures with
 * the game's fonts between BeginOffscreenIf and End, and asks for a redraw.
 */
#include "windows/WrappedTextStore.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "app/TMainForm.h"
#include "world/Fonts.h"

using System::AnsiString;

namespace {

// The widest prefix narrower than the limit, at least one character.
int CutAtWidth(const AnsiString& text, int limit, const WrappedTextStore::TextWidth& width) {
    // A binary search, which needs widths that do not shrink as the prefix grows. At 7 pixels a
    // character and a limit of 30, ten characters are tried at 6, 3, 4 and 5, and the cut falls
    // after 4.
    int low = 1, high = text.Length();
    while (low < high) {
        // Rounded up, since low = mid would otherwise repeat for ever once high is low + 1.
        const int mid = low + (high - low + 1) / 2;
        if (width(text.SubString(1, mid)) < limit)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// The first word with the space after it, or the whole text.
int FirstWord(const AnsiString& text) {
    for (int k = 1; k <= text.Length(); ++k)
        if (text[k] == ' ') return k;
    return text.Length();
}

// How many characters of the text make its next line.
int NextLine(const AnsiString& text, int limit, const WrappedTextStore::TextWidth& width,
             WrappedTextStore::OverWide overWide) {
    int candidate = 0;
    for (int k = 1; k <= text.Length(); ++k) {
        if (text[k] != ' ' && k != text.Length()) continue;
        // The space counts towards the width, and a prefix exactly as wide as the limit is already
        // too wide.
        if (width(text.SubString(1, k)) >= limit) break;
        candidate = k;
    }
    if (candidate > 0) return candidate;
    return overWide == WrappedTextStore::OverWide::OwnLine ? FirstWord(text) : CutAtWidth(text, limit, width);
}

// Lines go out one by one, so that a measure failing halfway leaves the
// lines before it.
void WrapInto(const AnsiString& text, int limit, const WrappedTextStore::TextWidth& width,
              WrappedTextStore::OverWide overWide, std::vector<AnsiString>& out) {
    AnsiString rest = text;
    while (rest.Length() > 0) {
        // What is left goes out whole even when it is exactly as wide as the limit, though a line
        // broken at a space must be narrower.
        if (width(rest) <= limit) {
            out.push_back(rest);
            return;
        }
        const int take = std::max(1, NextLine(rest, limit, width, overWide));
        out.push_back(rest.SubString(1, take));
        rest = rest.SubString(take + 1, rest.Length() - take);
    }
}

}  // namespace

std::vector<AnsiString> WrappedTextStore::Wrap(const AnsiString& text, int limit, const TextWidth& width,
                                               OverWide overWide) {
    std::vector<AnsiString> out;
    WrapInto(text, limit, width, overWide, out);
    return out;
}

void WrappedTextStore::Mark(const AnsiString& text) {
    if (text.Length() == 0 || text[1] != '*') return;
    // A limit of 1 keeps the newest mark; a larger one keeps the first marks and ignores those
    // that come once it is full.
    if (policy.markLimit <= 1) {
        markedRows.assign(1, Count());
    } else if (static_cast<int>(markedRows.size()) < policy.markLimit) {
        markedRows.push_back(Count());
    }
}

void WrappedTextStore::Append(const AnsiString& line, int tag) {
    lines.push_back(line);
    tags.push_back(tag);
}

void WrappedTextStore::Add(const AnsiString& text, bool blankAfter, const TextWidth& width, int tag) {
    Mark(text);
    for (const AnsiString& line : Wrap(text, policy.limit, width, policy.overWide)) Append(line, tag);
    if (blankAfter) Append("", tag);
}

void WrappedTextStore::Add(const AnsiString& text, bool blankAfter, int tag) {
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts != nullptr && fonts->BeginOffscreenIf(1)) {
        fonts->face = static_cast<uint8_t>(policy.fontFace);
        fonts->size = static_cast<int16_t>(policy.fontSize);
        // Marked only once drawing has begun, since a dropped text has no first line to mark.
        Mark(text);
        std::vector<AnsiString> out;
        // A measure that fails ends this text with the lines it gave so far.
        try {
            WrapInto(
                text, policy.limit, [fonts](const AnsiString& s) { return fonts->TextWidth(s); }, policy.overWide, out);
        } catch (const std::exception& e) {
            std::cerr << "Morvane: a window text could not be measured: " << e.what() << "\n";
        }
        for (const AnsiString& line : out) Append(line, tag);
        fonts->End();
    }
    if (blankAfter) Append("", tag);
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void WrappedTextStore::Clear() {
    lines.clear();
    tags.clear();
    markedRows.clear();
}

bool WrappedTextStore::IsMarked(int row) const {
    if (markedRows.empty()) return row == 0;
    return std::find(markedRows.begin(), markedRows.end(), row) != markedRows.end();
}
