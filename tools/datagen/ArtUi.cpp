#include "ArtUi.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "ArtFigure.h"
#include "ArtMap.h"
#include "ArtWindows.h"
#include "ArtWriter.h"

namespace {

std::uint32_t Scale(std::uint32_t colour, int percent) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int c = std::clamp(static_cast<int>((colour >> shift) & 0xFF) * percent / 100, 12, 250);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// Ink that reads on a field: dark on light fields, light on dark ones.
std::uint32_t InkOn(std::uint32_t field) {
    const int sum =
        static_cast<int>((field >> 16) & 0xFF) + static_cast<int>((field >> 8) & 0xFF) + static_cast<int>(field & 0xFF);
    return sum > 3 * 128 ? art::kIdInk : art::kIdPaper;
}

void Centred(ArtCanvas& c, int x, int y, int w, int h, const char* text, std::uint32_t ink, int scale) {
    const int tw = ArtCanvas::TextWidth(text, scale);
    c.Text(x + (w - tw) / 2 + scale / 2, y + (h - 5 * scale) / 2, text, ink, scale);
}

// Labelled text with a one-pixel shadow, as the buttons carry it.
void Label(ArtCanvas& c, int x, int y, int w, int h, const char* text, std::uint32_t ink, int scale) {
    const int tw = ArtCanvas::TextWidth(text, scale);
    if (tw > w - 2) scale = 1;
    Centred(c, x + 1, y + 1, w, h, text, art::kLabelShadow, scale);
    Centred(c, x, y, w, h, text, ink, scale);
}

}  // namespace

void ArtUi::Panel(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t field) {
    c.Fill(x, y, w, h, field);
    if (w < 4 || h < 4) return;
    c.Frame(x, y, w, h, art::kSlate.dark);
    c.Bevel(x + 1, y + 1, w - 2, h - 2, Scale(field, 135), Scale(field, 65), 1);
    // A trim inside the large ones; the panels' backs, where rows of text
    // lie alike, keep a plain field.
    if (w >= 48 && h >= 160) c.Frame(x + 3, y + 3, w - 6, h - 6, Scale(field, 82));
}

void ArtUi::Well(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t field) {
    c.Fill(x, y, w, h, field);
    if (w < 3 || h < 3) return;
    c.Bevel(x, y, w, h, Scale(field, 60), Scale(field, 130), 1);
}

void ArtUi::Button(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t field, const char* label) {
    c.Fill(x, y, w, h, field);
    if (w >= 4 && h >= 4) {
        c.Frame(x, y, w, h, art::kSlate.dark);
        c.Bevel(x + 1, y + 1, w - 2, h - 2, Scale(field, 140), Scale(field, 62), h >= 16 ? 2 : 1);
    }
    if (label != nullptr) Label(c, x, y, w, h, label, art::kLabel, h >= 19 ? 2 : 1);
}

// The id sits in the lower right corner, away from where the panels and
// boxes begin their text.
void ArtUi::Flat(ArtCanvas& c, const ArtRow& row, int id, std::uint32_t base) {
    Panel(c, 0, 0, row.width, row.height, base);
    Fields(c, row.file, id);
    Words(c, row.file, id);
    const int w = ArtCanvas::TextWidth(std::to_string(row.file) + ":" + std::to_string(id));
    if (row.width >= w + 8 && row.height >= 12) c.Stamp(row.width - w - 4, row.height - 9, row.file, id, InkOn(base));
}

void ArtUi::Sheet(ArtCanvas& c, const ArtRow& row, int id, std::uint32_t (*cell)(int, int, int)) {
    constexpr int kRowStep = 5, kCellColours = 12;
    for (int cy = 0; cy * row.cellHeight < row.height; ++cy)
        for (int cx = 0; cx * row.cellWidth < row.width; ++cx) {
            const int x = cx * row.cellWidth, y = cy * row.cellHeight;
            const std::uint32_t field = cell(row.file, id, (cx + kRowStep * cy) % kCellColours);
            if (row.kind == ArtKind::Cells) {
                Well(c, x, y, row.cellWidth, row.cellHeight, field);
                const std::string text = std::to_string(cx) + ":" + std::to_string(cy);
                Centred(c, x, y, row.cellWidth, row.cellHeight, text.c_str(), InkOn(field), 1);
                continue;
            }
            Button(c, x, y, row.cellWidth, row.cellHeight, field, nullptr);
            if (row.kind == ArtKind::Strip) {
                const std::string n = std::to_string(cx);
                Centred(c, x, y, row.cellWidth, row.cellHeight, n.c_str(), InkOn(field), 2);
            }
        }
    if (row.kind == ArtKind::Sheet && row.cellWidth >= 20 && row.cellHeight >= 10)
        c.Stamp(3, 3, row.file, id, InkOn(cell(row.file, id, 0)));
}

void ArtUi::Regions(ArtCanvas& c, const ArtRow& row, int id, std::uint32_t (*cell)(int, int, int)) {
    constexpr int kCellColours = 12;
    for (int i = 0; i < row.regionCount; ++i) {
        const ArtRegion& r = row.regions[i];
        const int w = r.right - r.left, h = r.bottom - r.top;
        const std::uint32_t field = cell(row.file, id, i % kCellColours);
        if (r.label != nullptr) {
            Button(c, r.left, r.top, w, h, r.lit ? art::kLit.mid : art::kButton.dark, r.label);
            continue;
        }
        if (i == 0)
            Panel(c, r.left, r.top, w, h, field);
        else if (w > 2 && h > 2)
            Well(c, r.left, r.top, w, h, field);
        else
            c.Fill(r.left, r.top, w, h, field);
        if (r.number >= 0) {
            const std::string n = std::to_string(r.number);
            Centred(c, r.left, r.top, w, h, n.c_str(), InkOn(field), h >= 14 && w >= 10 ? 2 : 1);
        }
    }
    if (row.regionCount > 0 && row.regions[0].right - row.regions[0].left >= 40)
        c.Stamp(5, 4, row.file, id, InkOn(cell(row.file, id, 0)));
    // After the id, which a button in the corner covers.
    Words(c, row.file, id);
}

namespace {

// A plain panel button where the HUD lays it out, as the tab sheet holds
// it: the HUD's copy of a button must match the sheet's cell.
void TabCell(ArtCanvas& c, int x, int y, int row) {
    const ArtWord* word = ArtUi::WordAt(2, 125, 0, 19 * row);
    ArtUi::Button(c, x, y, 35, 18, art::kButton.dark, word != nullptr ? word->word : nullptr);
}

}  // namespace

void ArtUi::TabButtons(ArtCanvas& c, int file, int id) {
    c.Fill(0, 0, c.Width(), c.Height(), art::kSlate.dark);
    Words(c, file, id);
    // No room for the id: the cells fill the sheet, and the HUD's copy of
    // the plain ones must match them; the folder's key names it.
}

void ArtUi::HudBackground(ArtCanvas& c, int file, int id) {
    const int w = c.Width(), h = c.Height();
    // Slate round the view, a darker well for the bottom panel.
    c.Fill(0, 0, w, h, art::kSlate.mid);
    c.Speckle(0, 0, w, h, art::kSlate.mid, art::kSlate.light, 23, 3);
    c.Speckle(0, 0, w, h, art::kSlate.mid, art::kSlate.dark, 19, 4);
    ArtUi::Well(c, 7, 6, 624, 304, 0x141820);
    c.Frame(6, 5, 626, 306, art::kGold.dark);
    ArtUi::Well(c, 100, 328, 489, 123, art::kPanel.dark);
    ArtUi::Well(c, 97, 450, 446, 22, art::kSlate.dark);
    ArtUi::Well(c, 541, 450, 90, 22, art::kSlate.dark);
    ArtUi::Well(c, 96, 307, 495, 22, art::kSlate.dark);
    // The plain panel buttons, where the HUD puts them; the lit ones come
    // from the tab sheet when hovered.
    for (int k = 0; k < 6; ++k) TabCell(c, 62, 330 + 20 * k, k);
    for (int k = 0; k < 5; ++k) TabCell(c, 590, 350 + 20 * k, 6 + k);
    // The friend and ignore lists' buttons, as the control sheet holds them.
    ArtUi::Button(c, 592, 311, 17, 16, art::kButton.dark, "F");
    ArtUi::Button(c, 609, 311, 17, 16, art::kButton.dark, "X");
    c.Stamp(4, h - 8, file, id, art::kIdPaper);
}

void ArtUi::HudSheet(ArtCanvas& c, int file, int id) {
    const int w = c.Width();
    // The status bars' strip along the top, whose first 18 rows are also
    // the status line's back, and the fills of the four bars.
    ArtWindows::StatusStrip(c, 0, 0, w, 18);
    constexpr std::uint32_t kBars[4] = {art::kHealth, art::kMana, art::kStamina, art::kExperience};
    for (int kind = 0; kind < 4; ++kind) {
        const int left = 109 * kind + 24 + (kind >= 2 ? 2 : 0);
        for (int n = 0; n < 21; ++n) {
            c.Fill(left + 4 * n, 18, 3, 5, kBars[kind]);
            c.Fill(left + 4 * n, 18, 3, 1, Scale(kBars[kind], 140));
            c.Fill(left + 4 * n + 3, 18, 1, 5, Scale(kBars[kind], 50));
        }
    }
    // The bar over a character: frame, back, and the fills row by row.
    c.Frame(0, 28, 40, 7, art::kGold.dark);
    c.Fill(1, 29, 38, 5, 0x3A3230);
    c.Fill(0, 77, 40, 7, 0x4A4038);
    constexpr std::uint32_t kFills[6] = {art::kHealth, art::kHealthMid, art::kHealthLow,
                                         0xA0A0A0,     art::kMana,      art::kStamina};
    for (int row = 0; row < 6; ++row) {
        c.Fill(2, 37 + 7 * row, 37, 3, kFills[row]);
        c.Fill(2, 37 + 7 * row, 37, 1, Scale(kFills[row], 140));
    }
    // Damage digits, a colour a row, and the miss label.
    constexpr std::uint32_t kDigits[5] = {0xF8F0D0, 0xF06048, 0x70E070, 0x70B0F8, 0xF0D040};
    for (int row = 0; row < 5; ++row) {
        for (int d = 0; d < 10; ++d) {
            const char digit[2] = {static_cast<char>('0' + d), 0};
            c.Fill(9 * d + 40, 28 + 12 * row, 9, 10, 0x2E2622);
            c.Text(9 * d + 42, 28 + 12 * row, digit, kDigits[row], 2);
        }
        c.Fill(132, 28 + 12 * row, 29, 10, 0x2E2622);
        c.Text(133, 30 + 12 * row, "MISS", kDigits[row]);
    }
    // The plate a bar's numbers are written on when shown: plain, as the
    // numbers go over it. Then the markers and further pieces.
    Panel(c, 220, 29, 109, 20, art::kSlate.dark);
    for (int n = 0; n < 10; ++n) c.Fill(11 * n + 252, 69, 10, 8, n % 2 != 0 ? art::kGold.mid : art::kCloth.mid);
    for (int x : {331, 353}) Button(c, x, 29, 22, 14, art::kButton.mid, nullptr);
    ArtWindows::KeyLabels(c);
    c.Stamp(2, c.Height() - 8, file, id, art::kIdPaper);
}

namespace {

// A label on a dark plate, which the menu's keyed copy lays over the
// background whole.
void PixelLabel(ArtCanvas& c, const ArtWord& l) {
    const int w = l.right - l.left, h = l.bottom - l.top;
    c.Fill(l.left, l.top, w, h, art::kSlate.dark);
    // Large letters where they fit, closed up where they would not.
    const int gap = ArtCanvas::TextWidth(l.word, 2) <= w - 3 ? 2 : 1;
    const int scale = ArtCanvas::TextWidth(l.word, 2, gap) <= w - 3 && h >= 12 ? 2 : 1;
    const int y = l.top + (h - 5 * scale) / 2;
    c.Text(l.left + 2, y + 1, l.word, art::kLabelShadow, scale, scale == 2 ? gap : 1);
    c.Text(l.left + 1, y, l.word, art::kLabel, scale, scale == 2 ? gap : 1);
}

// The sheets the forms cut their labels from: the labels on plates, the
// buttons among them as buttons.
void LabelPlates(ArtCanvas& c, int file, int id) {
    for (const ArtWord& w : art_words::kWords) {
        if (w.file != file || w.id != id) continue;
        if (w.look == WordLook::Label)
            PixelLabel(c, w);
        else
            ArtUi::Button(c, w.left, w.top, w.right - w.left, w.bottom - w.top, art::kButton.mid, w.word);
    }
}

}  // namespace

void ArtUi::LabelSheet(ArtCanvas& c, int file, int id) {
    LabelPlates(c, file, id);
    c.Fill(c.Width() - 24, c.Height() - 8, 24, 8, art::kSlate.dark);
    c.Stamp(c.Width() - 22, c.Height() - 7, file, id, art::kIdPaper);
}

void ArtUi::FormSheet(ArtCanvas& c, int file, int id) {
    LabelPlates(c, file, id);
    // The rule over and under a field, and the field the form blends in.
    c.Fill(0, 28, 243, 4, art::kGold.mid);
    c.Fill(0, 29, 243, 1, art::kGold.light);
    c.Fill(1, 32, 241, 104, art::kSlate.dark);
    c.Speckle(1, 32, 241, 104, art::kSlate.dark, art::kSlate.mid, 13, 9);
    // The pointer at the current step.
    for (int r = 0; r < 4; ++r) c.Fill(234 + r, 4 + r, 1, 8 - 2 * r, art::kGold.light);
    c.Stamp(c.Width() - 24, c.Height() - 20, file, id, art::kIdPaper);
}

void ArtUi::LabelledButtons(ArtCanvas& c, const ArtRow& row, int id) {
    Words(c, row.file, id);
    // Under the last row's word, where the sheets have no room of their own.
    if (row.width >= 100) c.Stamp(3, row.height - 7, row.file, id, art::kIdPaper);
}

void ArtUi::Backdrop(ArtCanvas& c, int file, int id) {
    const int w = c.Width(), h = c.Height();
    // A sky in bands from the top, hills, and the town's roofs on the far hill;
    // a time of day a background.
    constexpr std::uint32_t kSkies[7][3] = {
        {0x3C5C94, 0x5C80B4, 0x8CB0D4}, {0x5C3C6C, 0x9C5C74, 0xE09C74}, {0x243458, 0x34507C, 0x4C6C98},
        {0x4C84C4, 0x74A4D8, 0xA8CCE8}, {0x6C3C38, 0xB46440, 0xE8A45C}, {0x1C2444, 0x2C3860, 0x445484},
        {0x548CB4, 0x80B0CC, 0xC0D8E0},
    };
    const auto& sky = kSkies[(id - 130) % 7];
    for (int y = 0; y < h; ++y) {
        const int band = std::min(2, y * 3 / 260);
        c.Fill(0, y, w, 1, sky[band]);
    }
    for (int x = 0; x < w; ++x) {
        const int far = 250 + static_cast<int>(18 * std::sin(x / 70.0 + id));
        const int near = 320 + static_cast<int>(24 * std::sin(x / 110.0 + 2 * id));
        c.Fill(x, far, 1, h - far, art::kForest.dark);
        c.Fill(x, near, 1, h - near, art::kGrass.dark);
    }
    for (int i = 0; i < 9; ++i) {
        const int x = 380 + i * 26, base = 250 + static_cast<int>(18 * std::sin(x / 70.0 + id));
        c.Fill(x, base - 22, 18, 22, art::kPlaster.dark);
        for (int r = 0; r < 10; ++r) c.Fill(x - 2 + r, base - 32 + r, 22 - 2 * r, 1, art::kRoof.dark);
    }
    c.Speckle(0, 330, w, 150, art::kGrass.dark, art::kGrass.mid, 11, static_cast<std::uint32_t>(id));
    c.Stamp(w - 30, h - 10, file, id, art::kIdPaper);
}

void ArtUi::Intro(ArtCanvas& c, int file, int id) {
    const int w = c.Width(), h = c.Height();
    Panel(c, 0, 0, w, h, art::kSlate.dark);
    for (int y = 4; y < h - 4; ++y) c.Fill(4, y, w - 8, 1, y < h / 2 ? 0x4C6C98 : art::kGrass.dark);
    c.Speckle(4, h / 2, w - 8, h / 2 - 4, art::kGrass.dark, art::kGrass.mid, 7, 1);
    const char* kTitle = "MORVANE";
    const int tw = ArtCanvas::TextWidth(kTitle, 8);
    c.Text((w - tw) / 2 + 3, 31, kTitle, art::kLabelShadow, 8);
    c.Text((w - tw) / 2, 28, kTitle, art::kGold.light, 8);
    for (int i = 0; i < 6; ++i) {
        const int x = 40 + i * 50;
        ArtMap::Block(c, x + 16, h - 20, 16, 8, 18 + (i % 3) * 6, art::kPlaster);
    }
    c.Stamp(6, h - 10, file, id, art::kIdPaper);
}

void ArtUi::Cursor(ArtCanvas& c, int file, int id) {
    // Diamond outlines that lie on a ground tile: the plain cursor, a cell
    // that blocks, a cell with an item, and the path marker's two looks.
    constexpr std::uint32_t kRims[5] = {0xF0F0D8, 0xE85848, 0xF0C840, 0x78C8F0, 0xB8E8F8};
    for (int n = 0; n < 5; ++n) {
        ArtCanvas cell(64, 32);
        ArtMap::Diamond(cell, 32, 16, 32, 16, kRims[n]);
        ArtCanvas inner(64, 32);
        ArtMap::Diamond(inner, 32, 16, 28, 14, kRims[n]);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (inner.At(x, y) != ArtCanvas::kNone) cell.Clear(x, y);
        if (n >= 3) ArtMap::Diamond(cell, 32, 16, 8, 4, kRims[n]);
        c.Draw(cell, 64 * n, 0);
    }
    (void)file;
    (void)id;
}

void ArtUi::Swings(ArtCanvas& c, int file, int id) {
    // A pale arc in each 58 by 58 cell, sweeping the way the facing goes.
    for (int row = 0; row * 58 < c.Height(); ++row)
        for (int column = 0; column * 58 < c.Width(); ++column) {
            const int cx = 58 * column + 29, cy = 58 * row + 29;
            const bool right = column % 2 != 0, low = column < 2;
            for (int i = 0; i < 24; ++i) {
                const double a = (i / 24.0) * 3.14159 * 0.8 + (low ? 0.3 : -1.2);
                const int x = cx + static_cast<int>((right ? 1 : -1) * 20 * std::cos(a));
                const int y = cy + static_cast<int>(16 * std::sin(a)) - 4;
                c.Fill(x - 1, y - 1, 3, 3, i > 16 ? 0xF8F8F0 : (row % 2 != 0 ? 0xC8E0F8 : 0xE0E8F0));
            }
        }
    (void)file;
    (void)id;
}

namespace {

// The paperdoll's slots, where its window takes the presses and draws the
// worn things: (left, right, top, bottom) and the name.
struct DollSlot {
    int left, right, top, bottom;
    const char* name;
};
constexpr DollSlot kDollSlots[] = {
    {86, 141, 19, 72, "HEAD"},     {151, 206, 50, 72, "NECK"},    {21, 76, 81, 178, "WEAPON"},
    {86, 141, 81, 178, "ARMOUR"},  {151, 206, 81, 178, "SHIELD"}, {21, 76, 187, 240, "GLOVES"},
    {86, 141, 187, 209, "BELT"},   {151, 173, 187, 209, "RING"},  {184, 206, 187, 209, "RING"},
    {86, 141, 218, 271, "BOOTS"},  {151, 173, 218, 240, "ARM"},   {184, 206, 218, 240, "ARM"},
    {151, 173, 249, 271, "WRIST"}, {184, 206, 249, 271, "WRIST"}, {54, 76, 249, 271, "ITEM"},
    {54, 76, 50, 72, "BADGE"},
};

}  // namespace

void ArtUi::Paperdoll(ArtCanvas& c, int file, int id) {
    constexpr int kFrameHeight = 290;
    for (int frame = 0; frame * kFrameHeight < c.Height(); ++frame) {
        const int top = frame * kFrameHeight;
        const std::uint32_t field = ArtWriter::BaseColour(file, id);
        Panel(c, 0, top, c.Width(), kFrameHeight, field);
        // A faint figure behind the slots, so that they read as worn.
        c.Ellipse(113, top + 45, 16, 18, Scale(field, 88));
        c.Fill(92, top + 62, 44, 120, Scale(field, 88));
        c.Fill(94, top + 180, 16, 90, Scale(field, 88));
        c.Fill(118, top + 180, 16, 90, Scale(field, 88));
        for (const DollSlot& s : kDollSlots) {
            Well(c, s.left, top + s.top, s.right - s.left, s.bottom - s.top, Scale(field, 70));
            const int w = ArtCanvas::TextWidth(s.name);
            if (w < s.right - s.left)
                c.Text(s.left + (s.right - s.left - w) / 2, top + s.bottom - 7, s.name, Scale(field, 120));
        }
        c.Stamp(c.Width() - 30, top + kFrameHeight - 9, file, id, InkOn(field));
    }
}

void ArtUi::Emotes(ArtCanvas& c, const ArtRow& row, int id) {
    // A bubble over the head with a sign: happy, a heart, surprise, a
    // question, sleep, a song, anger, a tear, a star, a sweat drop, dots;
    // black round it, which the blend leaves out.
    constexpr std::uint32_t kBubble = 0xF4F0E4, kRim = 0x5A5048;
    for (int cell = 0; cell * row.cellWidth < row.width; ++cell) {
        const int x0 = cell * row.cellWidth, cx = x0 + 25, cy = 20;
        c.Ellipse(cx, cy, 21, 17, kRim);
        c.Ellipse(cx, cy, 20, 16, kBubble);
        for (int i = 0; i < 8; ++i) c.Fill(cx - 10 - i / 2, cy + 14 + i, 6 - i / 2, 1, i == 7 ? kRim : kBubble);
        switch (cell % 11) {
            case 0:
                c.Fill(cx - 8, cy - 5, 3, 3, 0x3C3448);
                c.Fill(cx + 6, cy - 5, 3, 3, 0x3C3448);
                for (int i = -8; i <= 8; ++i) c.Fill(cx + i, cy + 2 + (64 - i * i) / 16, 1, 2, 0xC04040);
                break;
            case 1:
                c.Ellipse(cx - 5, cy - 3, 6, 6, 0xE04060);
                c.Ellipse(cx + 5, cy - 3, 6, 6, 0xE04060);
                for (int y = 0; y < 10; ++y) c.Fill(cx - 10 + y, cy + y, 21 - 2 * y, 1, 0xE04060);
                break;
            case 2:
                c.Text(cx - 2, cy - 10, "!", 0xD04030, 4);
                break;
            case 3:
                c.Text(cx - 6, cy - 10, "?", 0x3060C0, 4);
                break;
            case 4:
                c.Text(cx - 12, cy - 8, "Z", 0x5070B0, 3);
                c.Text(cx + 2, cy - 2, "Z", 0x5070B0, 2);
                break;
            case 5:
                c.Ellipse(cx - 4, cy + 6, 5, 4, 0x306040);
                c.Fill(cx, cy - 10, 2, 16, 0x306040);
                c.Line(cx + 1, cy - 10, cx + 9, cy - 5, 0x306040, 3);
                break;
            case 6:
                for (int i = 0; i < 4; ++i)
                    c.Line(cx - 8 + 6 * (i % 2), cy - 8 + 6 * (i / 2), cx - 2 + 6 * (i % 2), cy - 2 + 6 * (i / 2),
                           0xD03030, 2);
                break;
            case 7:
                c.Ellipse(cx, cy + 2, 5, 7, 0x50A0E0);
                c.Fill(cx - 1, cy - 9, 3, 5, 0x50A0E0);
                break;
            case 8:
                for (int i = 0; i < 4; ++i)
                    c.Line(cx, cy, cx + (i < 2 ? (i == 0 ? 11 : -11) : 0), cy + (i < 2 ? 0 : (i == 2 ? 11 : -11)),
                           0xE0B020, 3);
                break;
            case 9:
                c.Ellipse(cx + 8, cy - 4, 3, 5, 0x60B0F0);
                c.Fill(cx - 8, cy - 4, 3, 3, 0x3C3448);
                break;
            default:
                for (int i = -1; i <= 1; ++i) c.Fill(cx + 8 * i - 2, cy - 1, 4, 4, 0x3C3448);
                break;
        }
        const std::string n = std::to_string(cell);
        c.Text(x0 + 45 - ArtCanvas::TextWidth(n), 42, n, art::kIdPaper);
    }
    c.Stamp(2, 44, row.file, id, art::kIdPaper);
}

namespace {

// The status panel's names, left of where the panel writes each value: the
// six stats, the middle column, the name column and the right one, and the
// level; in the panel's own coordinates (it lies at 102, 330), rows 18 apart.
struct StatusName {
    int x, row;
    const char* text;
};
constexpr StatusName kStatusNames[] = {
    {22, 0, "STR"},    {22, 1, "INT"},    {22, 2, "WIS"},    {22, 3, "AGI"},    {22, 4, "CON"},    {22, 5, "CHA"},
    {132, 0, "HP"},    {132, 1, "TP"},    {132, 2, "DMG"},   {132, 3, "HIT"},   {132, 4, "ARM"},   {132, 5, "EVA"},
    {252, 0, "NAME"},  {252, 1, "TITLE"}, {252, 2, "GUILD"}, {252, 3, "STAT"},  {252, 4, "SKILL"}, {252, 5, "LOAD"},
    {352, 2, "CLASS"}, {352, 3, "GOLD"},  {352, 4, "NEXT"},  {352, 5, "ALIGN"}, {430, 0, "LEVEL"},
};

}  // namespace

void ArtUi::StatusPanel(ArtCanvas& c, int file, int id) {
    const std::uint32_t field = ArtWriter::BaseColour(file, id);
    Panel(c, 0, 0, c.Width(), c.Height(), field);
    for (const StatusName& n : kStatusNames) c.Text(n.x, 11 + 18 * n.row, n.text, Scale(field, 160));
    const int w = ArtCanvas::TextWidth(std::to_string(file) + ":" + std::to_string(id));
    c.Stamp(c.Width() - w - 4, c.Height() - 9, file, id, InkOn(field));
}

namespace {

constexpr std::uint32_t kMenuShadow = 0x242424;

// Where a form window lays a text box without a frame of its own, in the
// window's coordinates.
struct FieldWell {
    int file, id, x, y, w, h;
};
constexpr FieldWell kFieldWells[] = {
    {1, 120, 111, 36, 136, 24},  // the character's name
    {1, 121, 198, 37, 230, 24},  // account name, current password, new password twice
    {1, 121, 198, 74, 230, 24},
    {1, 121, 198, 126, 230, 24},
    {1, 121, 198, 164, 230, 24},
};

// A word in a field of its own colour, left-aligned as a menu lists them.
void EntryWord(ArtCanvas& c, const ArtWord& w, std::uint32_t field, std::uint32_t ink) {
    const int h = w.bottom - w.top;
    c.Fill(w.left, w.top, w.right - w.left, h, field);
    c.Text(w.left + 4, w.top + (h - 5) / 2, w.word, ink);
}

// A field's name on the picture's ground, large where it fits.
void GroundWord(ArtCanvas& c, const ArtWord& w) {
    const int width = w.right - w.left, h = w.bottom - w.top;
    const std::uint32_t ground = c.At(w.left, w.top);
    const int scale = ArtCanvas::TextWidth(w.word, 2) <= width - 2 && h >= 12 ? 2 : 1;
    c.Text(w.left + 1, w.top + (h - 5 * scale) / 2, w.word, InkOn(ground), scale);
}

// One word as its look draws it.
void DrawWord(ArtCanvas& c, const ArtWord& w) {
    const int width = w.right - w.left, h = w.bottom - w.top;
    switch (w.look) {
        case WordLook::Button:
            ArtUi::Button(c, w.left, w.top, width, h, art::kButton.dark, w.word);
            break;
        case WordLook::Lit:
            ArtUi::Button(c, w.left, w.top, width, h, art::kLit.mid, w.word);
            break;
        case WordLook::Label:
            GroundWord(c, w);
            break;
        case WordLook::Entry:
            EntryWord(c, w, art::kSlate.dark, art::kLabel);
            break;
        case WordLook::LitEntry:
            EntryWord(c, w, art::kLit.mid, art::kIdInk);
            break;
    }
}

}  // namespace

void ArtUi::Fields(ArtCanvas& c, int file, int id) {
    for (const FieldWell& f : kFieldWells)
        if (f.file == file && f.id == id) Well(c, f.x, f.y, f.w, f.h, art::kSlate.dark);
    if (file == 1 && id == 120) {
        // Hair colours 0 to 9, where the window takes the presses.
        for (int i = 0; i < 10; ++i) {
            Well(c, 56 + 22 * i, 164, 22, 24, art::kSlate.dark);
            c.Fill(59 + 22 * i, 167, 16, 18, ArtWriter::HairColour(1, i));
        }
    }
}

void ArtUi::SlotIcons(ArtCanvas& c, int file, int id) {
    // The pieces overlap the gender cells' column pattern, so each is drawn
    // at the rectangle its caller cuts; the rest stays transparent.
    Words(c, file, id);
    // The hair pages' arrows, left plain and lit, then right.
    for (int k = 0; k < 4; ++k) {
        const int x = 65 + 8 * k;
        const std::uint32_t ink = k % 2 == 0 ? art::kLabel : art::kLit.light;
        for (int r = 0; r < 4; ++r) {
            const int half = r;  // a triangle pointing out of the row
            if (k < 2)
                c.Fill(x + 3 - r, 5 - half, 1, 1 + 2 * half, ink);
            else
                c.Fill(x + 3 + r, 5 - half, 1, 1 + 2 * half, ink);
        }
    }
    // The choice marker over the picked skin, hair and colour, and the lock
    // of a skin not to be had.
    c.Fill(66, 13, 4, 4, art::kGold.light);
    c.Fill(72, 26, 4, 5, art::kSlate.light);
    c.Frame(72, 23, 4, 4, art::kSlate.light);
    // The gender toggle, plain and lit: a two-way arrow.
    for (int k = 0; k < 2; ++k) {
        const int x = 76 + 11 * k;
        Button(c, x, 14, 11, 16, k == 0 ? art::kButton.dark : art::kLit.mid, nullptr);
        c.Fill(x + 3, 21, 5, 1, art::kLabel);
        c.Fill(x + 4, 19, 1, 5, art::kLabel);
        c.Fill(x + 6, 19, 1, 5, art::kLabel);
    }
    // The character slot's badges: a gold and a silver shield.
    const std::uint32_t kBadges[2] = {art::kGold.mid, art::kSlate.light};
    for (int k = 0; k < 2; ++k) {
        const int x = 233 + 19 * k;
        c.Span(39, 54, [&](int y) { return x + std::max(0, y - 48); }, [&](int y) { return x + 16 - std::max(0, y - 48); },
               kBadges[k]);
        c.Frame(x, 39, 17, 9, art::kSlate.dark);
    }
}

void ArtUi::PlayerMenu(ArtCanvas& c, int file, int id) {
    // The shadow, which the menu half-blends under itself, then the menu's
    // picture with its entries from 9 pixels down, clear of its top edge;
    // the lit entries lie between them.
    c.Fill(0, 0, 96, 137, kMenuShadow);
    Panel(c, 192, 0, 88, 129, ArtWriter::BaseColour(file, id));
    Words(c, file, id);
}

void ArtUi::Words(ArtCanvas& c, int file, int id) {
    for (std::span<const ArtWord> table : art_words::kTables)
        for (const ArtWord& w : table)
            if (w.file == file && w.id == id) DrawWord(c, w);
}

const ArtWord* ArtUi::WordAt(int file, int id, int left, int top) {
    for (std::span<const ArtWord> table : art_words::kTables)
        for (const ArtWord& w : table)
            if (w.file == file && w.id == id && w.left == left && w.top == top) return &w;
    return nullptr;
}

std::vector<ArtWord> ArtUi::NamedCells() {
    std::vector<ArtWord> cells;
    for (std::span<const ArtWord> table : art_words::kTables) cells.insert(cells.end(), table.begin(), table.end());
    for (const ArtRow& row : kArtRows)
        for (int i = 0; i < row.regionCount; ++i) {
            const ArtRegion& r = row.regions[i];
            if (r.label != nullptr)
                cells.push_back({row.file, row.firstId, r.left, r.top, r.right, r.bottom, r.label,
                                 r.lit ? WordLook::Lit : WordLook::Button});
        }
    return cells;
}
