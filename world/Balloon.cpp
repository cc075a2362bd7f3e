/*
 * Builds a speech balloon as two surfaces of the same size and draws it by laying one over the
 * other. The constructor wraps and measures the words, makes the surfaces from that size and
 * renders them, and each step needs the one before. The white body is drawn with alpha so that
 * what lies behind shows through, while the lettering, which holds the outline, the name and the
 * lines, goes over it with its black keyed out. Text is measured and drawn through the shared
 * fonts object.
 */
#include "world/Balloon.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/graphics/TCanvas.h"
#include "runtime/system/Exception.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

constexpr Graphics::TColor kMeasureColour = 0x080808;
// Ink is not pure black, since black is keyed out of the lettering surface.
constexpr Graphics::TColor kInk = 0x101010;
constexpr Graphics::TColor kWhite = 0xFFFFFF;
// The name's colour by the speaker's chat colour setting.
constexpr Graphics::TColor kNameColours[] = {
    0x214561, 0x101096, 0x109610, 0x961010, 0xAA0F78, 0x787E1E, 0x46F0FF,
};
constexpr int kCorner = 10;
constexpr int kTextLeft = 7;
constexpr int kFirstRow = 5;
constexpr int kRowsAfterName = 18;
constexpr int kRowStep = 13;

Fonts* TheFonts() { return MainForm != nullptr ? MainForm->Fonts : nullptr; }

void Clear(ResourceSurface& surface) {
    TDx_DrawSurface* s = surface.Surface();
    if (!s->Created) return;
    TDDBltFX black(nullptr);
    black.fillColor = 0;
    s->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
}

void Line(Graphics::TCanvas& canvas, int x0, int y0, int x1, int y1) {
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
}

// The shared canvas's brush and pen as the text drawing expects them.
struct CanvasState {
    // Restores on destruction, so the scope holding it has to end before text is drawn or
    // fonts->End is called.
    explicit CanvasState(Graphics::TCanvas& c)
        : canvas(c), brushStyle(c.Brush->Style), brushColour(c.Brush->Color), penColour(c.Pen->Color) {}
    ~CanvasState() {
        canvas.Brush->Style = brushStyle;
        canvas.Brush->Color = brushColour;
        canvas.Pen->Color = penColour;
    }
    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;
    Graphics::TCanvas& canvas;
    int brushStyle;
    Graphics::TColor brushColour;
    Graphics::TColor penColour;
};

}  // namespace

Balloon::Balloon(System::AnsiString name, System::AnsiString words, int colourIndex)
    : nameColour(colourIndex), speaker(std::move(name)) {
    WrapText(std::move(words));
    CreateSurfaces();
    Render();
}

// WrapText reserves the name's row and RenderLettering fills it on this same answer; if the two
// differed, the lines would not suit the measured height.
bool Balloon::ShowsName() const {
    return MainForm != nullptr && MainForm->Config != nullptr && MainForm->Config->GetShowBalloonName() &&
           !speaker.IsEmpty();
}

void Balloon::WrapText(System::AnsiString words) {
    words = words.Trim();
    text = words;
    for (System::AnsiString& line : lines) line = System::AnsiString();
    // With no fonts or a failed measure the size is 0 by 0, which still gives surfaces of 16 by
    // 13.
    width = height = 0;
    Fonts* fonts = TheFonts();
    if (fonts == nullptr || !fonts->BeginOffscreenIf(0)) return;
    try {
        fonts->colour = kMeasureColour;
        // The same face and size as in RenderLettering; otherwise the measured width would not
        // match the drawn text.
        fonts->face = 1;
        fonts->size = 8;
        int w = 0, h = 0;
        if (ShowsName()) {
            w = fonts->TextWidth(speaker);
            h = fonts->TextHeight(speaker) + 1;
        }
        // Each slot grows a prefix by one character until a break is found. Words left after the
        // last slot are not shown, though text keeps them all.
        for (int slot = 0; slot < kLines && !words.IsEmpty(); ++slot) {
            System::AnsiString line;
            int taken = words.Length();
            for (int i = 1; i <= words.Length(); ++i) {
                line = words.SubString(1, i);
                if (i == words.Length()) break;
                const int wide = fonts->TextWidth(line);
                // From kBreakWidth up the line ends at the next space; if the width reaches
                // kCutWidth first, the word is split after this character and a hyphen added. The
                // hyphen is not part of words, so taken is i and no character is lost.
                if (wide < kBreakWidth) continue;
                if (wide >= kCutWidth) {
                    line += "-";
                    taken = i;
                    break;
                }
                if (words[i] == ' ') {
                    taken = i;
                    break;
                }
            }
            line = line.Trim();
            lines[static_cast<size_t>(slot)] = line;
            w = std::max(w, fonts->TextWidth(line));
            h += fonts->TextHeight(line) + 1;
            words.Delete(1, taken);
        }
        width = static_cast<int16_t>(w);
        height = static_cast<int16_t>(h);
    } catch (const Sysutils::Exception&) {
        width = height = 0;
    }
    fonts->End();
}

void Balloon::CreateSurfaces() {
    // Leaves room for the tail: with width 100 and height 28 the surface is 116 by 41, the
    // outline's lower edge is at row 36 and the tail's tip at row 40, the last one.
    rect = {0, 0, width + 16, height + 13};
    body.Make(rect.right, rect.bottom);
    lettering.Make(rect.right, rect.bottom);
    body.rect = lettering.rect = rect;
    Clear(body);
    Clear(lettering);
}

void Balloon::Render() {
    RenderBody();
    RenderLettering();
    lettering.KeyBlack();
}

void Balloon::RenderBody() {
    Fonts* fonts = TheFonts();
    if (fonts == nullptr || !body.Surface()->Created || !fonts->BeginOn(body.Surface())) return;
    {
        Graphics::TCanvas& canvas = *fonts->GetCanvas();
        const CanvasState kept(canvas);
        const int w = width, h = height, c = (w + 15) / 2;
        canvas.Brush->Style = Graphics::bsSolid;
        canvas.Brush->Color = kWhite;
        canvas.Pen->Color = kWhite;
        canvas.RoundRect(0, 0, w + 15, h + 9, kCorner, kCorner);
        // The tail's fill is three pixels wide for two rows, then one wide for two, as LineTo
        // leaves out its end point.
        Line(canvas, c - 1, h + 8, c + 2, h + 8);
        Line(canvas, c - 1, h + 9, c + 2, h + 9);
        Line(canvas, c, h + 10, c, h + 12);
    }
    fonts->End();
}

void Balloon::RenderLettering() {
    Fonts* fonts = TheFonts();
    if (fonts == nullptr || !lettering.Surface()->Created || !fonts->BeginOn(lettering.Surface())) return;
    try {
        Graphics::TCanvas& canvas = *fonts->GetCanvas();
        {
            const CanvasState kept(canvas);
            const int w = width, h = height, c = (w + 15) / 2;
            canvas.Brush->Style = Graphics::bsClear;
            canvas.Pen->Color = kInk;
            canvas.RoundRect(0, 0, w + 15, h + 9, kCorner, kCorner);
            // Opens the outline where the tail joins the body.
            canvas.Pen->Color = 0;
            Line(canvas, c - 2, h + 8, c + 2, h + 8);
            canvas.Pen->Color = kInk;
            const Windows::TPoint tail[] = {
                {c - 2, h + 8}, {c - 1, h + 11}, {c, h + 12}, {c + 1, h + 11}, {c + 2, h + 8}};
            canvas.Polyline(tail, static_cast<int>(std::size(tail)) - 1);
        }
        fonts->face = 1;
        fonts->size = 8;
        // Rows are a fixed 13 apart: the name at 5 and the lines from 18, or the lines from 5 when
        // no name is shown.
        int row = kFirstRow;
        if (ShowsName()) {
            fonts->colour = nameColour >= 0 && nameColour < static_cast<int>(std::size(kNameColours))
                                ? kNameColours[nameColour]
                                : kInk;
            fonts->DrawString(kTextLeft, kFirstRow, speaker);
            row = kRowsAfterName;
        }
        fonts->colour = kInk;
        for (const System::AnsiString& line : lines) {
            if (line.IsEmpty()) continue;
            fonts->DrawString(kTextLeft, static_cast<short>(row), line);
            row += kRowStep;
        }
    } catch (const Sysutils::Exception&) {
    }
    // Runs after a failed draw too, so BeginOn keeps its matching End and what was already
    // lettered stays.
    fonts->End();
}

void Balloon::Draw(int x, int y) const {
    GameGraphics* view =
        MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->gameGraphics : nullptr;
    if (view == nullptr || !body.Surface()->Created || !lettering.Surface()->Created) return;
    view->BlitClippedAlpha(x, y, body.Surface(), rect, kBodyAlpha);
    view->BlitClipped(x, y, lettering.Surface(), rect);
}
