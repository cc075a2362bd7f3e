#pragma once
// The small floating text box of the interface: a dark translucent back with
// up to six visible lines of coloured text, for item and spell descriptions
// and short texts. Each owner keeps one, fills it, moves its anchor with the
// mouse and draws it from its own drawing code.

#include <array>
#include <cstdint>

#include "runtime/graphics/TColor.h"
#include "runtime/system/AnsiString.h"

struct ItemValue;
struct SkillValue;

class Tooltip {
public:
    static constexpr int kMaxLines = 40;
    static constexpr int kVisibleLines = 6;
    static constexpr int kRowHeight = 15;
    static constexpr int kBackAlpha = 175;
    static constexpr int kStyleCount = 10;

    enum Content : unsigned char { kText = 0, kItem = 1, kSpell = 2 };

    // Text colours by style, 0x00BBGGRR.
    static constexpr std::array<Graphics::TColor, kStyleCount> kStyleColours = {
        0xE1E1E1,  // 0 texts, spell names, plain item names
        0xE6B791,  // 1 item names of special value 1
        0xD99CD9,  // 2 special value 2
        0x5AC8FA,  // 3 special value 3
        0x46AAFA,  // 4 special value 4
        0xB0BCC0,  // 5 special value 5; the item type line
        0xBEBEBE,  // 6 every other line
        0xAAC8BE,  // 7 buff details; heal spells
        0x9191F5,  // 8 cursed item names
        0xF0BEF5,  // 9 bard and discover spells
    };

    // Where the box lands and how tall and wide it is, in screen coordinates.
    struct Box {
        int x, y, w, h;
        bool operator==(const Box&) const = default;
    };

    Tooltip(int baseX, int baseY, int pinnedLines);

    void ShowText(const System::AnsiString& text);
    void ShowItem(int itemId) { ShowItemCount(itemId, 1); }
    void ShowItemCount(int itemId, int amount);
    void ShowSpell(int spellId);
    void Measure();
    bool Hide();
    bool IsVisible() const { return lineCount > 0; }
    void UpdateItemAmount(int itemId, int amount);

    void SetAnchorX(int x) { anchorX = x; }
    void SetAnchorY(int y) { anchorY = y; }
    void SetRaise(int pixels) { raise = pixels; }
    void SetFlipEdge(int edge, int shift) {
        flipEdge = edge;
        flipShift = shift;
    }
    void SetFlipExtra(int pixels) { flipExtra = pixels; }
    void SetBottomLimit(int limit, int margin) {
        bottomLimit = limit;
        bottomMargin = margin;
    }
    void SetVerticalAlign(int mode) { verticalAlign = mode; }
    void SetShowCursed(bool flag) { showCursed = flag ? 1 : 0; }

    bool ScrollUp();
    bool ScrollDown();

    // The box the drawing uses, from the lines measured and the anchor.
    Box Place() const;
    void DrawFrame();
    // Inside an open text pass on the off-screen surface.
    void DrawString();

    int elementIcon = 0;
    int firstLineWidth = 0;
    std::array<System::AnsiString, kMaxLines> lines;
    std::array<unsigned char, kMaxLines> styles{};
    unsigned char forcedFull = 0;
    unsigned buffRevision = 0;
    int lineCount = 0;
    int scrollOffset = 0;
    int pinnedLines;
    int textWidth = 0;
    int baseX, baseY;
    int shownId = -1;
    int shownAmount = 0;
    unsigned char contentKind = kText;
    int itemType = 0, itemSpecValue = 0;
    int anchorX = 0, anchorY = 0;
    int flipEdge = 0, flipShift = 0, flipExtra = 0;
    int bottomLimit = 0, bottomMargin = 0;
    int raise = 0;
    int verticalAlign = 0;  // 0 none, 1 above the anchor, 2 centred on it
    unsigned char insetY = 4, insetX = 10;
    int defaultStyle = 0;
    std::array<Graphics::TColor, kStyleCount> colours = kStyleColours;
    unsigned char showCursed = 0;

private:
    void Clear();
    // Appends a line in a style unless the store is full; the new line's index.
    int AddLine(const System::AnsiString& text, unsigned char style);
    bool Extended() const;
    void AddItemTypeLine(const ItemValue& item);
    void AddBuffDetails(int itemId);
    void AddEquipmentLines(const ItemValue& item);
    void AddSpellLines(const SkillValue& spell);
    void DrawTransformPreview(int left, int top);
};
