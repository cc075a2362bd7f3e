#pragma once
// The lines of a scrolling text window: each text added is broken at spaces
// into lines narrower than the window's limit, a text beginning with `*`
// marks the row its first line gets, and each line may carry a number of the
// caller's (a second column, a link, a quest) beside it.

#include <functional>
#include <vector>

#include "runtime/system/AnsiString.h"

class WrappedTextStore {
public:
    using TextWidth = std::function<int(const System::AnsiString&)>;

    // What becomes of a first word as wide as the limit or wider, which no
    // space can break.
    enum class OverWide {
        Cut,      // cut at the widest prefix narrower than the limit
        OwnLine,  // the word, and its space, on a line of its own
    };
    struct Policy {
        int limit = 200;    // a line is narrower than this, in pixels
        int markLimit = 1;  // marked rows kept; with one, the latest wins
        OverWide overWide = OverWide::Cut;
        int fontFace = 1;  // MS Sans Serif
        int fontSize = 8;
    };

    WrappedTextStore() = default;
    explicit WrappedTextStore(const Policy& policy) : policy(policy) {}

    // Through the game's fonts on the off-screen surface; when text drawing
    // cannot begin the text is dropped and only the blank line is added.
    void Add(const System::AnsiString& text, bool blankAfter, int tag = 0);
    // With a measure of the caller's, for the same steps.
    void Add(const System::AnsiString& text, bool blankAfter, const TextWidth& width, int tag = 0);
    void Clear();

    // The lines a text breaks into. Each line takes at least one character,
    // so the wrap ends for every text and every measure.
    static std::vector<System::AnsiString> Wrap(const System::AnsiString& text, int limit, const TextWidth& width,
                                                OverWide overWide);

    int Count() const { return static_cast<int>(lines.size()); }
    const System::AnsiString& Line(int row) const { return lines[static_cast<size_t>(row)]; }
    int Tag(int row) const { return tags[static_cast<size_t>(row)]; }
    // The latest marked row; row 0 when none is, which then acts as marked.
    int MarkedRow() const { return markedRows.empty() ? 0 : markedRows.back(); }
    bool IsMarked(int row) const;

    const Policy policy{};
    std::vector<System::AnsiString> lines;
    std::vector<int> tags;  // one per line, the tag of the text it came from
    std::vector<int> markedRows;

private:
    void Mark(const System::AnsiString& text);
    void Append(const System::AnsiString& line, int tag);
};
