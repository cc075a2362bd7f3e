/*
 * Cuts each news text into panel lines and keeps two parallel lists, the lines and their
 * item-start flags, which grow and empty together. The mouse and the ticks are passed on to the
 * scrollbar with the current line count. Changes raise the text or the scroll flag, which are
 * tested and cleared from outside.
 */
#include "interface/NewslistController.h"

#include "app/TMainForm.h"
#include "world/Fonts.h"

using System::AnsiString;

namespace {

// A thumb drag follows the pointer only over the track between the arrows.
constexpr int kDragLow = 365, kDragHigh = 432;
constexpr int kPanelFace = 1, kPanelSize = 8;

}  // namespace

std::vector<AnsiString> NewslistController::WrapText(const AnsiString& text, Measure measure) {
    std::vector<AnsiString> out;
    const int length = text.Length();
    if (length < 2) return out;
    if (measure(text) < kOneLineWidth) {
        out.push_back(text);
        return out;
    }
    int start = 1;
    // The width tested is that of the text before p, yet the character at p joins the line too, so
    // a blank stays at the line's end. The last character ends a line whatever the width, so every
    // pass moves start on.
    while (start <= length && static_cast<int>(out.size()) < kMaxWrappedLines) {
        for (int p = start; p <= length; ++p) {
            const int before = measure(text.SubString(start, p - start));
            const bool last = p == length;
            if (!((text[p] == ' ' && before > kBlankCutWidth) || before > kHardCutWidth || last)) continue;
            AnsiString line = text.SubString(start, p - start + 1);
            // A hard cut at 420 pixels gets no hyphen, one at 421 does.
            if (before >= kHyphenWidth && !last) line += "-";
            out.push_back(line);
            start = p + 1;
            break;
        }
    }
    return out;
}

int NewslistController::PanelTextWidth(const AnsiString& text) {
    if (MainForm == nullptr || MainForm->Fonts == nullptr) return 0;
    ::Fonts& fonts = *MainForm->Fonts;
    fonts.face = kPanelFace;
    fonts.size = kPanelSize;
    return fonts.TextWidth(text);
}

void NewslistController::Clear() {
    lines.clear();
    flags.clear();
    hintRunning = 0;
    hintPhase = 0;
    scroll.Reset();
    textDirty = 1;
    scrollDirty = 1;
}

void NewslistController::AddNewsItem(const AnsiString& text) {
    const std::vector<AnsiString> wrapped = WrapText(text, measure);
    if (wrapped.empty()) return;
    // An empty line flagged "0" parts the new item from the one before.
    if (!lines.empty()) {
        lines.emplace_back();
        flags.emplace_back("0");
    }
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        lines.push_back(wrapped[i]);
        flags.emplace_back(i == 0 ? "1" : "0");
    }
    textDirty = 1;
}

void NewslistController::MouseDown(int x, int y) {
    if (!ListScrollbar::InColumn(x)) return;
    // Touching the scrollbar shows the player knows it is there.
    if (!scroll.MouseDown(x, y, GetLineCount()) || hintRunning == 0) return;
    hintRunning = 0;
    scrollDirty = 1;
}

void NewslistController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    scroll.MouseMove(x, y, GetLineCount(), kDragLow, kDragHigh);
}

void NewslistController::Tick() {
    scroll.Tick(GetLineCount());
    if (hintRunning == 0) return;
    // The phase runs -1, 0, 1, 2, 3 and round again; the arrow shows at 2 and 3, two ticks of
    // five.
    hintPhase = hintPhase >= 3 ? -1 : hintPhase + 1;
    scrollDirty = 1;
}

void NewslistController::StartScrollHint() {
    hintRunning = ListScrollbar::Scrolls(GetLineCount()) ? 1 : 0;
    hintPhase = 0;
}
