/*
 * Puts text on a surface through one canvas that borrows the surface's device context. A begin
 * call goes through Attach, which takes the context and hands it to the canvas; DrawString,
 * TextWidth and TextHeight then use that canvas, and End gives the context back to the same
 * surface. When the object is neither enabled nor forced, the begin calls, drawing and End skip
 * their work and still report success.
 */
#include "world/Fonts.h"

#include <iterator>

#include "app/TMainForm.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/graphics/TCanvas.h"

namespace {

constexpr const char* kFaceNames[] = {
    "Arial",
    "MS Sans Serif",
    "Forte",
};

}  // namespace

Fonts::Fonts(char enabled) : enabled(static_cast<uint8_t>(enabled)), canvas_(std::make_unique<Graphics::TCanvas>()) {
    canvas_->Brush->Style = Graphics::bsClear;
}

Fonts::~Fonts() { canvas_->Handle = nullptr; }

bool Fonts::Attach(TDx_DrawSurface* surface) {
    if (!Draws()) return true;
    HDC context = nullptr;
    if (surface == nullptr || !surface->GetDC(&context)) {
        context_ = nullptr;
        return false;
    }
    context_ = context;
    surface_ = surface;
    canvas_->Handle = context;
    return true;
}

bool Fonts::BeginOffscreen() {
    forced = 0;
    return Attach(MainForm != nullptr ? MainForm->OffscreenSurface : nullptr);
}

bool Fonts::BeginOffscreenIf(unsigned char) { return BeginOffscreen(); }

bool Fonts::BeginOn(TDx_DrawSurface* surface) {
    forced = 0;
    return Attach(surface);
}

bool Fonts::Begin(char, char forcedDrawing, TDx_DrawSurface* surface) {
    forced = static_cast<uint8_t>(forcedDrawing);
    return Attach(surface);
}

void Fonts::ApplyFace() {
    canvas_->Font->Size = size;
    if (face < std::size(kFaceNames)) canvas_->Font->Name = kFaceNames[face];
}

bool Fonts::DrawString(short x, short y, System::AnsiString text) {
    if (!Draws()) {
        underline = 0;
        bold = 0;
        return true;
    }
    // Not begun: the one-shot flags wait for a drawing that happens.
    if (canvas_->Handle == nullptr) return false;
    canvas_->Font->Color = colour;
    ApplyFace();
    canvas_->Font->Style = (underline != 0 ? Graphics::fsUnderline : 0) | (bold != 0 ? Graphics::fsBold : 0);
    canvas_->TextOut(x, y, text);
    canvas_->Font->Style = 0;
    underline = 0;
    bold = 0;
    return true;
}

int Fonts::TextWidth(System::AnsiString text) {
    if (!Draws()) return 0;
    ApplyFace();
    return canvas_->TextWidth(text);
}

int Fonts::TextHeight(System::AnsiString text) {
    if (!Draws()) return 0;
    ApplyFace();
    return canvas_->TextHeight(text);
}

bool Fonts::End() {
    if (!Draws()) return true;
    canvas_->Handle = nullptr;
    // Cleared only after the Draws() test above: an object that is merely forced would otherwise
    // return there and keep its context.
    forced = 0;
    if (context_ == nullptr) return false;
    if (surface_ != nullptr) surface_->ReleaseDC(context_);
    context_ = nullptr;
    surface_ = nullptr;
    return true;
}

// The shift halves the three channels at once; the mask drops the bit each one passes down to its
// neighbour. 0xFF8040 shifts to 0x7FC020 and is masked to 0x7F4020.
void Fonts::DarkenColor() { colour = static_cast<Graphics::TColor>((static_cast<uint32_t>(colour) >> 1) & 0x7F7F7Fu); }
